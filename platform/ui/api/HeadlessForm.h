#pragma once
// A form, controls, dialogs and application that live in memory only: the test doubles of the
// window layer, and what the command-line tool runs the window's commands on.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/api/Application.h"
#include "platform/ui/api/Controls.h"

namespace yl::platform {

// One message box or message dialog as it was asked for.
struct TShownMessage {
  std::string Text;
  std::string Caption;
  TMessageIcon Icon = TMessageIcon::miNone;
  TMessageOwner Owner = TMessageOwner::moNone;
  bool Plain = false;  // the plain message dialog
  bool operator==(const TShownMessage&) const = default;
};

// For test failure output: "caption | text | icon, owner, plain".
void PrintTo(const TShownMessage& message, std::ostream* out);

// Records every box instead of showing it. OnShow runs while the box "is open", as the user's
// other actions could.
class TRecordingDialogs : public TDialogs {
public:
  void MessageBox(const std::string& text, const std::string& caption, TMessageIcon icon,
                  TMessageOwner owner) override;
  void ShowMessage(const std::string& text, const std::string& applicationTitle) override;

  std::vector<TShownMessage> Shown;
  std::function<void(const TShownMessage&)> OnShow;
};

// Pending messages are callables queued with Post; ProcessMessages runs those waiting now.
class THeadlessApplication : public TApplication {
public:
  using TApplication::TApplication;
  void ProcessMessages() override;
  void Post(std::function<void()> message) { queue_.push_back(std::move(message)); }
  int ProcessCalls = 0;

private:
  std::vector<std::function<void()>> queue_;
};

class THeadlessForm : public TFormWindow {
public:
  // `app` runs the controls' click handlers through its dispatch wrapper (may be null: then
  // handlers run bare).
  explicit THeadlessForm(TApplication* app = nullptr);
  ~THeadlessForm() override;

  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& value) override;
  int ClientWidth() const override { return clientWidth_; }
  int ClientHeight() const override { return clientHeight_; }
  void SetClientSize(int width, int height) override;
  TBorderStyle BorderStyle() const override { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value) override { borderStyle_ = value; }
  bool MaximizeButton() const override { return maximizeButton_; }
  void SetMaximizeButton(bool value) override { maximizeButton_ = value; }
  TFormPosition Position() const override { return position_; }
  void SetPosition(TFormPosition value) override { position_ = value; }
  TFormFont Font() const override { return font_; }
  void SetFont(const TFormFont& value) override { font_ = value; }
  void SetIcon(int width, int height, const std::vector<uint32_t>& pixels) override { iconPixels_ = pixels.size(); }

  TLabelControl* AddLabel(const std::string& name, const TBounds& bounds) override;
  TButtonControl* AddButton(const std::string& name, const TBounds& bounds) override;
  TComboBoxControl* AddComboBox(const std::string& name, const TBounds& bounds) override;
  TMemoControl* AddMemo(const std::string& name, const TBounds& bounds) override;
  TProgressBarControl* AddProgressBar(const std::string& name, const TBounds& bounds) override;
  TPlaceholderControl* AddPlaceholder(const std::string& name, const TBounds& bounds) override;
  TGridHostControl* AddGridHost(const std::string& name, const TBounds& bounds) override;
  TPopupMenu* AddPopupMenu(const std::string& name) override;
  std::vector<TControl*> Controls() const override;

  void Show() override { showing_ = true; }
  bool Showing() const override { return showing_; }
  void Close() override;
  std::string GrabPng() override { return {}; }

  // Every caption the form had, in order (the progress captions of a download, for example).
  std::vector<std::string> CaptionHistory;
  size_t IconPixels() const { return iconPixels_; }

private:
  template <typename T>
  T* Keep(std::unique_ptr<T> control);

  TApplication* app_;
  std::string caption_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  bool maximizeButton_ = true;
  TFormPosition position_ = TFormPosition::poDesigned;
  TFormFont font_;
  size_t iconPixels_ = 0;
  bool showing_ = false;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<std::unique_ptr<TPopupMenu>> menus_;
};

}  // namespace yl::platform
