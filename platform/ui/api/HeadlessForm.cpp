/*
 * Implements the form, its controls, the message boxes and the application loop without a window
 * system, keeping every property as plain state that tests and the command-line tool can drive and
 * inspect. THeadlessForm creates each control, owns it through a unique pointer and hands out raw
 * pointers. When the form has an application, button and menu clicks run their handlers through
 * its Dispatch, so failures become error reports. TRecordingDialogs appends each box to Shown, and
 * THeadlessApplication runs queued handlers in ProcessMessages.
 */
#include "platform/ui/api/HeadlessForm.h"

#include <utility>

#include "platform/ui/api/RecordingGridHost.h"

namespace yl::platform {
namespace {

// Holds the state shared by the headless controls. TControl is a virtual base both here and in
// each control interface, so a class deriving from both has a single TControl whose overrides come
// from this class.
class THeadlessControlBase : public virtual TControl {
public:
  THeadlessControlBase(std::string name, const TBounds& bounds, int tabOrder)
      : name_(std::move(name)), bounds_(bounds), tabOrder_(tabOrder) {}

  const std::string& Name() const override { return name_; }
  TBounds Bounds() const override { return bounds_; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool value) override { visible_ = value; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool value) override { enabled_ = value; }
  int TabOrder() const override { return tabOrder_; }
  void SetTabOrder(int value) override { tabOrder_ = value; }

private:
  std::string name_;
  TBounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  // Set at construction by the caller: -1 for labels and 0 for the rest.
  int tabOrder_;
};

constexpr int kOutsideTabOrder = -1;
// Every control starts at 0, so TabOrderList's stable sort lists them in creation order until the
// builder assigns numbers.
constexpr int kLastTabOrder = 0;  // headless controls keep whatever the builder sets

class THeadlessLabel : public TLabelControl, public THeadlessControlBase {
public:
  THeadlessLabel(const std::string& name, const TBounds& b) : THeadlessControlBase(name, b, kOutsideTabOrder) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& value) override { caption_ = value; }
  bool AutoSize() const override { return autoSize_; }
  void SetAutoSize(bool value) override { autoSize_ = value; }

private:
  std::string caption_;
  bool autoSize_ = true;
};

class THeadlessButton : public TButtonControl, public THeadlessControlBase {
public:
  THeadlessButton(const std::string& name, const TBounds& b, TApplication* app)
      : THeadlessControlBase(name, b, kLastTabOrder), app_(app) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& value) override { caption_ = value; }
  // Does nothing when the button is disabled or has no handler. With an application, the handler's
  // exceptions end in the error report; without one, they reach the caller of Click.
  void Click() override {
    if (!Enabled() || !OnClick) return;
    if (app_ != nullptr) {
      app_->Dispatch([this] { OnClick(this); });
    } else {
      OnClick(this);
    }
  }

private:
  std::string caption_;
  TApplication* app_;
};

class THeadlessComboBox : public TComboBoxControl, public THeadlessControlBase {
public:
  THeadlessComboBox(const std::string& name, const TBounds& b) : THeadlessControlBase(name, b, kLastTabOrder) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& value) override { text_ = value; }
  std::vector<std::string> Items() const override { return items_; }
  void SetItems(const std::vector<std::string>& items) override { items_ = items; }

private:
  std::string text_;
  std::vector<std::string> items_;
};

class THeadlessMemo : public TMemoControl, public THeadlessControlBase {
public:
  THeadlessMemo(const std::string& name, const TBounds& b) : THeadlessControlBase(name, b, kLastTabOrder) {}
  int LineCount() const override { return static_cast<int>(lines_.size()); }
  // Out-of-range indices, negative ones included, give an empty line rather than failing.
  std::string Line(int index) const override {
    if (index < 0 || index >= LineCount()) return {};
    return lines_[static_cast<size_t>(index)];
  }
  void AddLine(const std::string& line) override { lines_.push_back(line); }
  void Clear() override { lines_.clear(); }
  // Each line is followed by CR LF, so lines a and b give a, CR LF, b, CR LF, and an empty memo
  // gives an empty string.
  std::string Text() const override {
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
  }
  TScrollStyle ScrollBars() const override { return scrollBars_; }
  void SetScrollBars(TScrollStyle value) override { scrollBars_ = value; }

private:
  std::vector<std::string> lines_;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
};

class THeadlessProgressBar : public TProgressBarControl, public THeadlessControlBase {
public:
  // The range starts as 0..100; each setter stores its value as given, independent of the others.
  static constexpr int kDefaultMax = 100;
  THeadlessProgressBar(const std::string& name, const TBounds& b) : THeadlessControlBase(name, b, kLastTabOrder) {}
  int Min() const override { return min_; }
  int Max() const override { return max_; }
  int Position() const override { return position_; }
  void SetMin(int value) override { min_ = value; }
  void SetMax(int value) override { max_ = value; }
  void SetPosition(int value) override { position_ = value; }

private:
  int min_ = 0;
  int max_ = kDefaultMax;
  int position_ = 0;
};

class THeadlessPlaceholder : public TPlaceholderControl, public THeadlessControlBase {
public:
  THeadlessPlaceholder(const std::string& name, const TBounds& b) : THeadlessControlBase(name, b, kLastTabOrder) {}
};

class THeadlessGridHost : public TGridHostControl, public THeadlessControlBase {
public:
  // The recording host gets the control's width and height, and its Recording flag is switched
  // off.
  THeadlessGridHost(const std::string& name, const TBounds& b)
      : THeadlessControlBase(name, b, kLastTabOrder), host_(b.Width, b.Height) {
    host_.Recording = false;
  }
  TGridHost* GridHost() override { return &host_; }
  void SetContent(TGridContent* content) override { content_ = content; }
  void SetPopupMenu(TPopupMenu* menu) override { menu_ = menu; }
  TPopupMenu* PopupMenu() const override { return menu_; }
  // Nothing is painted headless, so a refresh has no effect.
  void Refresh() override {}

private:
  TRecordingGridHost host_;
  TGridContent* content_ = nullptr;
  TPopupMenu* menu_ = nullptr;
};

class THeadlessMenuItem : public TMenuItem {
public:
  THeadlessMenuItem(std::string name, std::string caption, TApplication* app)
      : name_(std::move(name)), caption_(std::move(caption)), app_(app) {}
  const std::string& Name() const override { return name_; }
  std::string Caption() const override { return caption_; }
  TMenuItem* AddItem(const std::string& name, const std::string& caption) override {
    // Children get the same application pointer, so clicks at every depth go through Dispatch.
    items_.push_back(std::make_unique<THeadlessMenuItem>(name, caption, app_));
    return items_.back().get();
  }
  int Count() const override { return static_cast<int>(items_.size()); }
  // at() throws std::out_of_range for an index outside 0..Count()-1.
  TMenuItem* Item(int index) const override { return items_.at(static_cast<size_t>(index)).get(); }
  // Menu entries have no enabled state to check, so a click does nothing only when no handler is
  // set.
  void Click() override {
    if (!OnClick) return;
    if (app_ != nullptr) {
      app_->Dispatch([this] { OnClick(this); });
    } else {
      OnClick(this);
    }
  }

private:
  std::string name_;
  std::string caption_;
  TApplication* app_;
  std::vector<std::unique_ptr<THeadlessMenuItem>> items_;
};

class THeadlessPopupMenu : public TPopupMenu {
public:
  THeadlessPopupMenu(std::string name, TApplication* app) : name_(std::move(name)), app_(app) {}
  const std::string& Name() const override { return name_; }
  TMenuItem* AddItem(const std::string& name, const std::string& caption) override {
    items_.push_back(std::make_unique<THeadlessMenuItem>(name, caption, app_));
    return items_.back().get();
  }
  int Count() const override { return static_cast<int>(items_.size()); }
  TMenuItem* Item(int index) const override { return items_.at(static_cast<size_t>(index)).get(); }

private:
  std::string name_;
  TApplication* app_;
  std::vector<std::unique_ptr<THeadlessMenuItem>> items_;
};

}  // namespace

// Prints one line per message, with the enums as their ordinal values: ShowMessage of text Hi
// under title App prints "App" | "Hi" | icon 0, owner 1, plain.
void PrintTo(const TShownMessage& message, std::ostream* out) {
  *out << '"' << message.Caption << "\" | \"" << message.Text << "\" | icon " << static_cast<int>(message.Icon)
       << ", owner " << static_cast<int>(message.Owner) << (message.Plain ? ", plain" : "");
}

void TRecordingDialogs::MessageBox(const std::string& text, const std::string& caption, TMessageIcon icon,
                                   TMessageOwner owner) {
  // A box with its own caption, icon and owner; Plain false tells it apart from the plain message
  // dialog.
  Shown.push_back(TShownMessage{text, caption, icon, owner, false});
  // The hook runs after the entry is stored, so it already finds the entry at the end of Shown.
  if (OnShow) OnShow(Shown.back());
}

void TRecordingDialogs::ShowMessage(const std::string& text, const std::string& applicationTitle) {
  // Recorded with Plain set, so tests can tell ShowMessage from a MessageBox with the same fields.
  Shown.push_back(TShownMessage{text, applicationTitle, TMessageIcon::miNone, TMessageOwner::moApplication, true});
  if (OnShow) OnShow(Shown.back());
}

void THeadlessApplication::ProcessMessages() {
  ++ProcessCalls;
  std::vector<std::function<void()>> waiting;
  // Swapping empties the queue before any handler runs, so handlers queued during this call wait
  // for the next one, and a handler that posts again cannot keep this loop going.
  waiting.swap(queue_);
  // Each handler runs under Dispatch, so one failing handler is reported and the rest still run.
  for (auto& message : waiting) Dispatch(message);
}

// app may be null; buttons and menu items then call their handlers directly.
THeadlessForm::THeadlessForm(TApplication* app) : app_(app) {}
THeadlessForm::~THeadlessForm() = default;

void THeadlessForm::SetCaption(const std::string& value) {
  caption_ = value;
  // Every value is appended, repeats included, so tests can check the order of captions.
  CaptionHistory.push_back(value);
}

void THeadlessForm::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
}

// Takes ownership of a new control and returns its raw pointer. The pointer stays valid for the
// form's life because only the unique_ptr moves when controls_ grows, never the control itself.
template <typename T>
T* THeadlessForm::Keep(std::unique_ptr<T> control) {
  T* raw = control.get();
  controls_.push_back(std::move(control));
  return raw;
}

TLabelControl* THeadlessForm::AddLabel(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessLabel>(name, bounds));
}
TButtonControl* THeadlessForm::AddButton(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessButton>(name, bounds, app_));
}
TComboBoxControl* THeadlessForm::AddComboBox(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessComboBox>(name, bounds));
}
TMemoControl* THeadlessForm::AddMemo(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessMemo>(name, bounds));
}
TProgressBarControl* THeadlessForm::AddProgressBar(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessProgressBar>(name, bounds));
}
TPlaceholderControl* THeadlessForm::AddPlaceholder(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessPlaceholder>(name, bounds));
}
TGridHostControl* THeadlessForm::AddGridHost(const std::string& name, const TBounds& bounds) {
  return Keep(std::make_unique<THeadlessGridHost>(name, bounds));
}
TPopupMenu* THeadlessForm::AddPopupMenu(const std::string& name) {
  // Menus live in their own list, so they do not appear in Controls() or FindControl.
  menus_.push_back(std::make_unique<THeadlessPopupMenu>(name, app_));
  return menus_.back().get();
}

std::vector<TControl*> THeadlessForm::Controls() const {
  std::vector<TControl*> list;
  for (const auto& control : controls_) list.push_back(control.get());
  return list;
}

void THeadlessForm::Close() {
  // The action starts as caHide unless OnClose changes it. Any action other than caNone, caFree
  // and caMinimize included, only clears the showing flag, and the form object stays alive.
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action != TCloseAction::caNone) showing_ = false;
}

}  // namespace yl::platform
