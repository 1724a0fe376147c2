#pragma once
// The window layer on Qt 6 Widgets: a form with a fixed client size and its controls, the message
// boxes and the application object. Every handler the toolkit calls runs through the application's
// dispatch wrapper, so no failure ever reaches Qt.
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/ui/api/Application.h"
#include "platform/ui/api/Controls.h"

class QMenu;

namespace yl::platform {

// The face the window's 11-pixel font asks for; the font matcher picks the system's sans-serif
// face (with a CJK fallback for the Chinese texts).
inline constexpr const char* kSansSerifFace = "sans-serif";

class TQtApplication : public TApplication {
public:
  using TApplication::TApplication;
  void ProcessMessages() override;
};

class TQtDialogs : public TDialogs {
public:
  void MessageBox(const std::string& text, const std::string& caption, TMessageIcon icon,
                  TMessageOwner owner) override;
  void ShowMessage(const std::string& text, const std::string& applicationTitle) override;
  // The owner of boxes asked for with moMainWindow.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

private:
  QWidget* mainWindow_ = nullptr;
};

class TQtFormWidget;

class TQtForm : public TFormWindow {
public:
  explicit TQtForm(TApplication& app);
  ~TQtForm() override;

  std::string Caption() const override;
  void SetCaption(const std::string& value) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientSize(int width, int height) override;
  TBorderStyle BorderStyle() const override { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value) override;
  bool MaximizeButton() const override { return maximizeButton_; }
  void SetMaximizeButton(bool value) override;
  TFormPosition Position() const override { return position_; }
  void SetPosition(TFormPosition value) override { position_ = value; }
  TFormFont Font() const override { return font_; }
  void SetFont(const TFormFont& value) override;
  void SetIcon(int width, int height, const std::vector<uint32_t>& pixels) override;

  TLabelControl* AddLabel(const std::string& name, const TBounds& bounds) override;
  TButtonControl* AddButton(const std::string& name, const TBounds& bounds) override;
  TComboBoxControl* AddComboBox(const std::string& name, const TBounds& bounds) override;
  TMemoControl* AddMemo(const std::string& name, const TBounds& bounds) override;
  TProgressBarControl* AddProgressBar(const std::string& name, const TBounds& bounds) override;
  TPlaceholderControl* AddPlaceholder(const std::string& name, const TBounds& bounds) override;
  TGridHostControl* AddGridHost(const std::string& name, const TBounds& bounds) override;
  TPopupMenu* AddPopupMenu(const std::string& name) override;
  std::vector<TControl*> Controls() const override;

  void Show() override;
  bool Showing() const override;
  void Close() override;
  std::string GrabPng() override;

  QWidget* Widget() const;
  TApplication& Application() const { return app_; }

private:
  friend class TQtFormWidget;
  void ApplyWindowFlags();
  void ApplyTabOrder();
  // Enter in an editable combo box clicks the form's default button.
  void WireDefaultButton();
  // The close request of the window (user or Close): false when OnClose keeps the window.
  bool CloseRequested();

  TApplication& app_;
  std::unique_ptr<TQtFormWidget> widget_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<std::unique_ptr<TPopupMenu>> menus_;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  bool maximizeButton_ = true;
  TFormPosition position_ = TFormPosition::poDesigned;
  TFormFont font_;
  bool defaultButtonWired_ = false;
};

}  // namespace yl::platform
