#pragma once
// TForm1, the program's one window, built from its stored layout on any window layer (Qt for the
// program, the headless one for the command-line tool and tests). It owns the grid control, the
// two HTTP clients and the anti-freeze, and wires the controls' events to the commands.
#include <map>
#include <memory>
#include <string>

#include "app/ComponentPorts.h"
#include "app/LayoutReader.h"
#include "app/WindowParts.h"
#include "grid/Grid.h"
#include "http/IdAntiFreeze.h"
#include "http/IdHTTP.h"
#include "platform/ui/api/Controls.h"

namespace yl {

// The stored layout of the main window (text form of app/LayoutReader.h).
const char* Form1LayoutText();

class TForm1 : public platform::TGridContent {
public:
  // Builds every component from the stored layout onto `window`, then runs FormCreate.
  TForm1(platform::TFormWindow& window, TWindowServices services);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  platform::TFormWindow& Window;

  platform::TLabelControl* lbl1 = nullptr;
  platform::TGridHostControl* NxGrid1Host = nullptr;
  std::unique_ptr<TNxGrid> NxGrid1;
  platform::TMemoControl* Memo1 = nullptr;
  platform::TMemoControl* Memo2 = nullptr;
  platform::TPlaceholderControl* WebBrowser1 = nullptr;
  platform::TButtonControl* Button1 = nullptr;
  platform::TProgressBarControl* pb1 = nullptr;
  platform::TComboBoxControl* cbb1 = nullptr;
  std::unique_ptr<TIdHTTP> idhtp1;
  platform::TPopupMenu* pm1 = nullptr;
  platform::TMenuItem* C1 = nullptr;
  platform::TMenuItem* XT1 = nullptr;
  platform::TMenuItem* CHM1 = nullptr;
  platform::TMenuItem* EPUB1 = nullptr;
  platform::TMenuItem* N1 = nullptr;
  platform::TMenuItem* N2 = nullptr;
  std::unique_ptr<TIdAntiFreeze> IdAntiFreeze1;
  std::unique_ptr<TIdHTTP> IdHTTP1;

  TWindowParts& Parts() { return parts_; }
  TWindowServices& Services() { return services_; }

  // ---- event handlers (the names the stored layout binds)
  void FormCreate();
  void FormClose(platform::TCloseAction& action);
  void NxGrid1Click() {}
  // The order of the number columns (序号, 字数), the grid's custom-sorted ones.
  void NxGrid1Compare(TCell* cell1, TCell* cell2, int& compare);
  void Button1Click();
  void XT1Click();
  void CHM1Click();
  void EPUB1Click();
  void N1Click();
  void N2Click();
  void IdHTTP1WorkBegin(int32_t expected);
  void IdHTTP1Work(int32_t count);
  void IdHTTP1WorkEnd();

  // ---- what the grid's host shows until the grid paints itself
  int ContentColumnCount() const override;
  std::string ContentCaption(int column) const override;
  int ContentWidth(int column) const override;
  TContentAlignment ContentAlignment(int column) const override;
  TContentAlignment ContentHeaderAlignment(int column) const override;
  int ContentRowCount() const override;
  std::string ContentText(int column, int row) const override;
  int ContentCurrentRow() const override;
  int ContentCurrentColumn() const override;
  void ContentCellClicked(int column, int row) override;

private:
  void ApplyFormProperties(const TLayoutObject& form);
  void CreateChild(const TLayoutObject& object);
  void CreateGrid(const TLayoutObject& object);
  void CreateColumn(const TLayoutObject& object);
  void CreateHttpClient(const TLayoutObject& object, std::unique_ptr<TIdHTTP>& client);
  void CreateMenu(const TLayoutObject& object);
  void AddMenuItems(const TLayoutObject& object, platform::TMenuItem* parent);
  void ApplyControlProperties(platform::TControl& control, const TLayoutObject& object);
  void BindNotify(const std::string& handler, platform::TNotifyEvent& slot);
  void BindMenu(const std::string& handler, std::function<void(platform::TMenuItem*)>& slot);
  void ResolveReferences(const TLayoutObject& form);
  template <typename T>
  T* Control(const std::string& name) const;

  TWindowServices services_;
  TWindowParts parts_;
  std::unique_ptr<TNxGridPort> gridPort_;
  std::unique_ptr<THttpClientPort> idhtp1Port_;
  std::unique_ptr<THttpClientPort> IdHTTP1Port_;
  std::map<std::string, platform::TControl*> controls_;
  std::map<std::string, platform::TPopupMenu*> menus_;
  std::map<std::string, platform::TMenuItem*> menuItems_;
  bool createHandler_ = false;
};

}  // namespace yl
