/*
 * Builds forms on Qt. TQtForm owns a top-level widget, a list of control wrappers and its popup
 * menus. Each wrapper adapts a Qt widget parented to the form widget to one of the grid's control
 * interfaces and holds a raw pointer to that widget. Button clicks, menu triggers, grid host
 * clicks and close requests all reach user handlers through TApplication::Dispatch. Show must run
 * after the controls are added: it builds the tab chain, wires Enter in combo boxes to the default
 * button, centres and shows the window, then focuses the active control.
 */
#include "platform/ui/qt/QtForm.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/ui/qt/QtGridHostWidget.h"

namespace yl::platform {

namespace {

// Converts between UTF-8 std::string and QString in both directions.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// What every Qt control shares: the widget, the name and the tab order.
class TQtControlBase : public virtual TControl {
public:
  // Sets the widget's object name and its geometry from Left, Top, Width and Height.
  TQtControlBase(QWidget* widget, std::string name, const TBounds& bounds, int tabOrder)
      : widget_(widget), name_(std::move(name)), tabOrder_(tabOrder) {
    widget_->setObjectName(Q(name_));
    widget_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  }

  const std::string& Name() const override { return name_; }
  TBounds Bounds() const override {
    const QRect g = widget_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
  }
  // The control's own visibility, whether or not its window is on screen yet.
  bool Visible() const override { return !widget_->isHidden(); }
  void SetVisible(bool value) override { widget_->setVisible(value); }
  bool Enabled() const override { return widget_->isEnabled(); }
  void SetEnabled(bool value) override { widget_->setEnabled(value); }
  int TabOrder() const override { return tabOrder_; }
  void SetTabOrder(int value) override { tabOrder_ = value; }
  QWidget* Widget() const { return widget_; }

private:
  QWidget* widget_;  // owned by the form's widget
  std::string name_;
  int tabOrder_;
};

// Labels get this tab order; every other control starts at 0.
constexpr int kNoTabOrder = -1;

class TQtLabel : public TLabelControl, public TQtControlBase {
public:
  TQtLabel(QLabel* label, const std::string& name, const TBounds& b)
      : TQtControlBase(label, name, b, kNoTabOrder), label_(label) {}
  std::string Caption() const override { return S(label_->text()); }
  void SetCaption(const std::string& value) override {
    label_->setText(Q(value));
    // With auto-size on (the default) the label resizes to fit each new caption. Turning it off
    // leaves the current size in place.
    if (autoSize_) label_->adjustSize();
  }
  bool AutoSize() const override { return autoSize_; }
  void SetAutoSize(bool value) override { autoSize_ = value; }

private:
  QLabel* label_;
  bool autoSize_ = true;
};

class TQtButton : public TButtonControl, public TQtControlBase {
public:
  TQtButton(QPushButton* button, const std::string& name, const TBounds& b, TApplication& app)
      : TQtControlBase(button, name, b, 0), button_(button), app_(app) {
    // The Qt click goes through Click, so a user click and a programmatic click face the same
    // enabled and handler checks.
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
  }
  std::string Caption() const override { return S(button_->text()); }
  void SetCaption(const std::string& value) override { button_->setText(Q(value)); }
  void Click() override {
    if (!Enabled() || !OnClick) return;
    // The handler runs through the application's dispatcher, not directly inside the Qt signal.
    app_.Dispatch([this] { OnClick(this); });
  }

private:
  QPushButton* button_;
  TApplication& app_;
};

class TQtComboBox : public TComboBoxControl, public TQtControlBase {
public:
  TQtComboBox(QComboBox* box, const std::string& name, const TBounds& b)
      : TQtControlBase(box, name, b, 0), box_(box) {
    box_->setEditable(true);
    // The box is editable, and NoInsert keeps typed text out of the item list.
    box_->setInsertPolicy(QComboBox::NoInsert);
  }
  std::string Text() const override { return S(box_->currentText()); }
  void SetText(const std::string& value) override { box_->setEditText(Q(value)); }
  QComboBox* Box() const { return box_; }
  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    for (int i = 0; i < box_->count(); ++i) items.push_back(S(box_->itemText(i)));
    return items;
  }
  void SetItems(const std::vector<std::string>& items) override {
    // Clearing the box would reset its text, so the edit text is saved first and put back after
    // the new items are added.
    const QString text = box_->currentText();
    box_->clear();
    for (const std::string& item : items) box_->addItem(Q(item));
    box_->setEditText(text);
  }

private:
  QComboBox* box_;
};

class TQtMemo : public TMemoControl, public TQtControlBase {
public:
  TQtMemo(QPlainTextEdit* edit, const std::string& name, const TBounds& b)
      : TQtControlBase(edit, name, b, 0), edit_(edit) {
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetScrollBars(TScrollStyle::ssNone);
  }
  // An empty text box has one empty block, and so does a box holding one empty line: which of the
  // two it is, only the box's own record of added lines tells.
  int LineCount() const override {
    // After Clear this gives 0. After AddLine("") the document is still empty, but hasLines_ makes
    // the count 1.
    if (!hasLines_ && edit_->document()->isEmpty()) return 0;
    return edit_->document()->blockCount();
  }
  std::string Line(int index) const override {
    if (index < 0 || index >= LineCount()) return {};
    return S(edit_->document()->findBlockByNumber(index).text());
  }
  void AddLine(const std::string& line) override {
    if (!hasLines_ && edit_->document()->isEmpty()) {
      // The first line fills the document's single empty block instead of adding a second block.
      edit_->setPlainText(Q(line));
    } else {
      // A new block even after an empty last line (appendPlainText would fill an empty box's block).
      QTextCursor cursor(edit_->document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertBlock();
      cursor.insertText(Q(line));
    }
    // Set on every add, so later lines always go into new blocks.
    hasLines_ = true;
  }
  void Clear() override {
    edit_->clear();
    hasLines_ = false;
  }
  std::string Text() const override {
    std::string text;
    // Every line ends with CRLF, the last one included. For example lines "a" and "b" give
    // "a\r\nb\r\n", and an empty memo gives "".
    for (int i = 0; i < LineCount(); ++i) text += Line(i) + "\r\n";
    return text;
  }
  TScrollStyle ScrollBars() const override { return scrollBars_; }
  void SetScrollBars(TScrollStyle value) override {
    scrollBars_ = value;
    // ssBoth turns on both bars. A bar that is not chosen is always off, never shown only as
    // needed.
    const bool h = value == TScrollStyle::ssHorizontal || value == TScrollStyle::ssBoth;
    const bool v = value == TScrollStyle::ssVertical || value == TScrollStyle::ssBoth;
    edit_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }

private:
  QPlainTextEdit* edit_;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool hasLines_ = false;
};

class TQtProgressBar : public TProgressBarControl, public TQtControlBase {
public:
  static constexpr int kDefaultMax = 100;
  TQtProgressBar(QProgressBar* bar, const std::string& name, const TBounds& b)
      : TQtControlBase(bar, name, b, 0), bar_(bar) {
    // Starts at 0 of 0..100 with no percentage text.
    bar_->setRange(0, kDefaultMax);
    bar_->setValue(0);
    bar_->setTextVisible(false);
  }
  int Min() const override { return bar_->minimum(); }
  int Max() const override { return bar_->maximum(); }
  int Position() const override { return bar_->value(); }
  // A range of 0..0 is Qt's busy look, which is what a body of unknown length shows.
  void SetMin(int value) override { bar_->setMinimum(value); }
  void SetMax(int value) override { bar_->setMaximum(value); }
  void SetPosition(int value) override { bar_->setValue(value); }

private:
  QProgressBar* bar_;
};

class TQtPlaceholder : public TPlaceholderControl, public TQtControlBase {
public:
  TQtPlaceholder(QWidget* widget, const std::string& name, const TBounds& b) : TQtControlBase(widget, name, b, 0) {}
};

class TQtMenuItem : public TMenuItem {
public:
  TQtMenuItem(QMenu* parent, std::string name, const std::string& caption, TApplication& app)
      : name_(std::move(name)), app_(app) {
    // addAction makes an action owned by the parent menu. Its text is the caption and its object
    // name is the item's name.
    action_ = parent->addAction(Q(caption));
    action_->setObjectName(Q(name_));
    QObject::connect(action_, &QAction::triggered, [this] { Click(); });
  }
  const std::string& Name() const override { return name_; }
  std::string Caption() const override { return S(action_->text()); }
  TMenuItem* AddItem(const std::string& name, const std::string& caption) override {
    if (submenu_ == nullptr) {
      // The submenu is created on the first child and titled with this item's text. items_ is
      // declared after submenu_, so the children are destroyed before the submenu they sit in.
      submenu_ = std::make_unique<QMenu>(action_->text());
      action_->setMenu(submenu_.get());
    }
    items_.push_back(std::make_unique<TQtMenuItem>(submenu_.get(), name, caption, app_));
    return items_.back().get();
  }
  int Count() const override { return static_cast<int>(items_.size()); }
  // at() throws std::out_of_range for an index outside 0..Count()-1.
  TMenuItem* Item(int index) const override { return items_.at(static_cast<size_t>(index)).get(); }
  void Click() override {
    if (!OnClick) return;
    app_.Dispatch([this] { OnClick(this); });
  }

private:
  std::string name_;
  TApplication& app_;
  QAction* action_;
  std::unique_ptr<QMenu> submenu_;
  std::vector<std::unique_ptr<TQtMenuItem>> items_;
};

class TQtPopupMenu : public TPopupMenu {
public:
  // The menu has no parent widget; only this object's unique_ptr owns it.
  TQtPopupMenu(std::string name, TApplication& app) : name_(std::move(name)), app_(app), menu_(new QMenu) {
    menu_->setObjectName(Q(name_));
  }
  const std::string& Name() const override { return name_; }
  TMenuItem* AddItem(const std::string& name, const std::string& caption) override {
    items_.push_back(std::make_unique<TQtMenuItem>(menu_.get(), name, caption, app_));
    return items_.back().get();
  }
  int Count() const override { return static_cast<int>(items_.size()); }
  TMenuItem* Item(int index) const override { return items_.at(static_cast<size_t>(index)).get(); }
  QMenu* Menu() const { return menu_.get(); }

private:
  std::string name_;
  TApplication& app_;
  std::unique_ptr<QMenu> menu_;
  std::vector<std::unique_ptr<TQtMenuItem>> items_;  // destroyed before the menu they sit in
};

class TQtGridHostControl : public TGridHostControl, public TQtControlBase {
public:
  TQtGridHostControl(TQtGridHostWidget* widget, const std::string& name, const TBounds& b, TApplication& app)
      : TQtControlBase(widget, name, b, 0), widget_(widget), app_(app) {
    widget_->OnPopup = [this](const QPoint& globalPos) {
      // The static_cast requires the menu to be a TQtPopupMenu, which is what
      // TQtForm::AddPopupMenu creates. Without a menu a popup request does nothing.
      if (menu_ != nullptr) static_cast<TQtPopupMenu*>(menu_)->Menu()->popup(globalPos);
    };
    widget_->OnClicked = [this] {
      if (OnClick) app_.Dispatch([this] { OnClick(this); });
    };
    // Any handler the grid widget runs on its own also goes through the application's dispatcher.
    widget_->Dispatch = [this](const std::function<void()>& handler) { app_.Dispatch(handler); };
  }
  TGridHost* GridHost() override { return widget_; }
  void SetContent(TGridContent* content) override { widget_->SetContent(content); }
  void SetPopupMenu(TPopupMenu* menu) override { menu_ = menu; }
  TPopupMenu* PopupMenu() const override { return menu_; }
  // Refresh asks the widget to paint what is pending.
  void Refresh() override { widget_->PaintPending(); }

private:
  TQtGridHostWidget* widget_;
  TApplication& app_;
  TPopupMenu* menu_ = nullptr;
};

}  // namespace

// The form's top-level widget: its close request goes through the form's OnClose.
class TQtFormWidget : public QWidget {
public:
  explicit TQtFormWidget(TQtForm& form) : form_(form) {}

protected:
  void closeEvent(QCloseEvent* event) override {
    // The form's OnClose decides whether the window closes; an ignored event keeps it open.
    if (form_.CloseRequested()) {
      event->accept();
    } else {
      event->ignore();
    }
  }

private:
  TQtForm& form_;
};

void TQtApplication::ProcessMessages() {
  if (QCoreApplication::instance() == nullptr) return;
  // Posted events are delivered first, then pending events are processed. Without an application
  // instance nothing happens.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

void ShowBox(QWidget* owner, const std::string& text, const std::string& caption, TMessageIcon icon) {
  QMessageBox box(owner);
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  box.setStandardButtons(QMessageBox::Ok);
  switch (icon) {
    case TMessageIcon::miNone: box.setIcon(QMessageBox::NoIcon); break;
    case TMessageIcon::miInformation: box.setIcon(QMessageBox::Information); break;
    case TMessageIcon::miWarning: box.setIcon(QMessageBox::Warning); break;
    case TMessageIcon::miError: box.setIcon(QMessageBox::Critical); break;
  }
  box.exec();
}

}  // namespace

void TQtDialogs::MessageBox(const std::string& text, const std::string& caption, TMessageIcon icon,
                            TMessageOwner owner) {
  // Only moMainWindow gives the box a parent. exec blocks until the box is dismissed.
  ShowBox(owner == TMessageOwner::moMainWindow ? mainWindow_ : nullptr, text, caption, icon);
}

void TQtDialogs::ShowMessage(const std::string& text, const std::string& applicationTitle) {
  ShowBox(nullptr, text, applicationTitle, TMessageIcon::miNone);
}

TQtForm::TQtForm(TApplication& app) : app_(app), widget_(std::make_unique<TQtFormWidget>(*this)) {
  widget_->setAutoFillBackground(true);  // the button-face colour of the palette's window role
  ApplyWindowFlags();
}

TQtForm::~TQtForm() {
  // Controls refer to child widgets of the form's widget; drop them first, then the widgets.
  controls_.clear();
  widget_.reset();
  // Popup menus have no parent widget, so they are independent of the form widget's lifetime and
  // go last.
  menus_.clear();
}

QWidget* TQtForm::Widget() const { return widget_.get(); }

std::string TQtForm::Caption() const { return S(widget_->windowTitle()); }
void TQtForm::SetCaption(const std::string& value) { widget_->setWindowTitle(Q(value)); }
int TQtForm::ClientWidth() const { return widget_->width(); }
int TQtForm::ClientHeight() const { return widget_->height(); }

void TQtForm::SetClientSize(int width, int height) {
  // bsSingle fixes the size so the user cannot resize the window; other styles just resize it.
  if (borderStyle_ == TBorderStyle::bsSingle) {
    widget_->setFixedSize(width, height);
  } else {
    widget_->resize(width, height);
  }
}

void TQtForm::SetBorderStyle(TBorderStyle value) {
  borderStyle_ = value;
  // Switching to bsSingle freezes the window at its current size.
  if (value == TBorderStyle::bsSingle) widget_->setFixedSize(widget_->size());
  ApplyWindowFlags();
}

void TQtForm::SetMaximizeButton(bool value) {
  maximizeButton_ = value;
  ApplyWindowFlags();
}

void TQtForm::ApplyWindowFlags() {
  // Title, system menu, minimise and close are always requested. Maximise is added only when it is
  // allowed and the border is not bsSingle.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  if (maximizeButton_ && borderStyle_ != TBorderStyle::bsSingle) flags |= Qt::WindowMaximizeButtonHint;
  widget_->setWindowFlags(flags);
}

void TQtForm::SetFont(const TFormFont& value) {
  font_ = value;
  QFont font(Q(value.Name));
  font.setStyleHint(QFont::SansSerif);
  // The size is in pixels, not points. The sans-serif hint steers Qt's fallback when the named
  // family is missing.
  font.setPixelSize(value.PixelHeight);
  widget_->setFont(font);
}

void TQtForm::SetIcon(int width, int height, const std::vector<uint32_t>& pixels) {
  // The pixel count must equal width times height, for example 256 for a 16x16 icon; otherwise the
  // icon is left unchanged. Each value is read as ARGB32.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, pixels[static_cast<size_t>(y * width + x)]);
  }
  widget_->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

// Moves ownership into the form's list and returns the typed raw pointer, which stays valid until
// the form is destroyed.
template <typename TControlClass>
static TControlClass* Keep(std::vector<std::unique_ptr<TControl>>& controls, std::unique_ptr<TControlClass> control) {
  TControlClass* raw = control.get();
  controls.push_back(std::move(control));
  return raw;
}

TLabelControl* TQtForm::AddLabel(const std::string& name, const TBounds& bounds) {
  // The Qt widget is created as a child of the form widget, so Qt deletes it along with the form
  // widget.
  auto control = std::make_unique<TQtLabel>(new QLabel(widget_.get()), name, bounds);
  return Keep<TQtLabel>(controls_, std::move(control));
}

TButtonControl* TQtForm::AddButton(const std::string& name, const TBounds& bounds) {
  auto control = std::make_unique<TQtButton>(new QPushButton(widget_.get()), name, bounds, app_);
  return Keep<TQtButton>(controls_, std::move(control));
}

TComboBoxControl* TQtForm::AddComboBox(const std::string& name, const TBounds& bounds) {
  auto* box = new QComboBox(widget_.get());
  TBounds b = bounds;
  // A height of zero or less is replaced by the box's size-hint height.
  if (b.Height <= 0) b.Height = box->sizeHint().height();  // a combo box's height follows its font
  auto control = std::make_unique<TQtComboBox>(box, name, b);
  return Keep<TQtComboBox>(controls_, std::move(control));
}

TMemoControl* TQtForm::AddMemo(const std::string& name, const TBounds& bounds) {
  auto control = std::make_unique<TQtMemo>(new QPlainTextEdit(widget_.get()), name, bounds);
  return Keep<TQtMemo>(controls_, std::move(control));
}

TProgressBarControl* TQtForm::AddProgressBar(const std::string& name, const TBounds& bounds) {
  auto control = std::make_unique<TQtProgressBar>(new QProgressBar(widget_.get()), name, bounds);
  return Keep<TQtProgressBar>(controls_, std::move(control));
}

TPlaceholderControl* TQtForm::AddPlaceholder(const std::string& name, const TBounds& bounds) {
  auto control = std::make_unique<TQtPlaceholder>(new QWidget(widget_.get()), name, bounds);
  return Keep<TQtPlaceholder>(controls_, std::move(control));
}

TGridHostControl* TQtForm::AddGridHost(const std::string& name, const TBounds& bounds) {
  auto control = std::make_unique<TQtGridHostControl>(new TQtGridHostWidget(widget_.get()), name, bounds, app_);
  return Keep<TQtGridHostControl>(controls_, std::move(control));
}

TPopupMenu* TQtForm::AddPopupMenu(const std::string& name) {
  // The form owns its popup menus; the returned pointer is what SetPopupMenu takes.
  menus_.push_back(std::make_unique<TQtPopupMenu>(name, app_));
  return menus_.back().get();
}

std::vector<TControl*> TQtForm::Controls() const {
  std::vector<TControl*> list;
  for (const auto& control : controls_) list.push_back(control.get());
  return list;
}

void TQtForm::ApplyTabOrder() {
  // A control placed wholly outside the client area is never seen, so neither the keyboard nor
  // the mouse may reach it: typing into a hidden list would change what the window works on.
  const QRect client(0, 0, widget_->width(), widget_->height());
  std::vector<QWidget*> chain;
  for (TControl* control : TabOrderList()) {
    // The dynamic_cast result is used without a check, so every control in the tab order list must
    // come from one of this form's Add methods.
    QWidget* widget = dynamic_cast<TQtControlBase*>(control)->Widget();
    // Only a control with no overlap at all is cut off. For example, in a 400x300 client a control
    // at x 500 is excluded, while one half inside stays in the chain.
    if (!client.intersects(widget->geometry())) {
      widget->setFocusPolicy(Qt::NoFocus);
      widget->setAttribute(Qt::WA_TransparentForMouseEvents);
      continue;
    }
    chain.push_back(widget);
  }
  // Links the remaining widgets pairwise in list order; with fewer than two nothing is linked.
  for (size_t i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TQtForm::WireDefaultButton() {
  // Wiring happens once, at the first Show, so combo boxes added after that get no Enter handling.
  if (defaultButtonWired_) return;
  defaultButtonWired_ = true;
  for (const auto& control : controls_) {
    auto* box = dynamic_cast<TQtComboBox*>(control.get());
    if (box == nullptr || box->Box()->lineEdit() == nullptr) continue;
    // Enter in any editable combo box clicks the first visible Default button, in the order the
    // controls were added. Using widget_ as the context drops the connection along with the form
    // widget.
    QObject::connect(box->Box()->lineEdit(), &QLineEdit::returnPressed, widget_.get(), [this] {
      for (const auto& candidate : controls_) {
        auto* button = dynamic_cast<TButtonControl*>(candidate.get());
        if (button != nullptr && button->Default() && button->Visible()) {
          button->Click();  // a disabled button ignores it
          return;
        }
      }
    });
  }
}

void TQtForm::Show() {
  ApplyTabOrder();
  WireDefaultButton();
  // The whole frame is centred on the primary screen's available area; without a screen the
  // position is kept.
  if (position_ == TFormPosition::poScreenCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = widget_->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      widget_->move(frame.topLeft());
    }
  }
  widget_->show();
  // Focus is set after show, on the control the form reports as active.
  if (auto* first = dynamic_cast<TQtControlBase*>(ActiveControl())) first->Widget()->setFocus(Qt::OtherFocusReason);
}

bool TQtForm::Showing() const { return widget_->isVisible(); }

void TQtForm::Close() { widget_->close(); }

bool TQtForm::CloseRequested() {
  // caHide is the default, so without an OnClose handler the close goes ahead; only caNone refuses
  // it. The action is read right after Dispatch returns, so the handler's choice counts only if
  // Dispatch has run it by then.
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) app_.Dispatch([&] { OnClose(this, action); });
  return action != TCloseAction::caNone;
}

std::string TQtForm::GrabPng() {
  // Renders the form widget to a pixmap and returns the PNG bytes, or an empty string if encoding
  // fails.
  QPixmap picture = widget_->grab();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace yl::platform
