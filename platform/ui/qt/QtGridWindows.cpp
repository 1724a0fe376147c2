/*
 * Builds the grid's in-place editor, its flyouts and its hint label from Qt widgets that are
 * children of the host widget. The grid owns the editor and flyout objects, and each of their
 * widgets keeps a raw back-pointer to its owner. The owner's destructor clears that pointer
 * (Detach) and then schedules the widget's deletion, while the owner holds QPointers so that it
 * notices when the host deletes the widgets first. The editor's key, character, change and
 * focus-loss handlers run through host->Run, which uses the host's Dispatch. The editor also
 * reports its focus changes to the host, so the host can tell when the focus leaves the grid.
 */
#include "platform/ui/qt/QtGridWindows.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <mutex>

#include "platform/ui/qt/QtCanvas.h"
#include "platform/ui/qt/QtGridHostWidget.h"
#include "platform/ui/qt/QtGridInput.h"

namespace yl::platform {

namespace {
// The UTF-16 units are copied as they are, since QString and std::u16string share the code unit
// type.
QString ToQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Grid colours as Qt colours, system colours taken from the application's palette.
QColor ResolvedColor(TCanvasColor color) {
  // std::call_once loads the system palette from Qt at most once per process, on the first colour
  // resolved.
  static std::once_flag loaded;
  std::call_once(loaded, LoadSystemPaletteFromQt);
  return ToQColor(color);
}

// This is the spacing in pixels between the hint's frame and its text.
constexpr int kHintMargin = 2;
}  // namespace

// ---- edit window

class TGridLineEdit : public QLineEdit {
public:
  // Detach clears owner_ when the edit window object is destroyed. Every use checks owner_,
  // because the QLineEdit lives on until deleteLater runs.
  TGridLineEdit(TQtGridEditWindow& owner, QWidget* parent) : QLineEdit(parent), owner_(&owner) {}
  void Detach() { owner_ = nullptr; }

protected:
  // Before QWidget::event, so that Tab reaches the grid's hook before it moves the focus.
  bool event(QEvent* event) override {
    // A key the grid takes is accepted and stops here, so QLineEdit never sees it and
    // QWidget::event cannot turn Tab into a focus move.
    if (event->type() == QEvent::KeyPress && owner_ != nullptr && TakenByGrid(static_cast<QKeyEvent&>(*event))) {
      event->accept();
      return true;
    }
    return QLineEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    QLineEdit::keyPressEvent(event);
    // The line edit ignores keys it has no use for (Enter, Escape, Up, Down, F-keys); the grid has
    // had them already, and they must not reach it a second time through its own window.
    event->accept();
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    // Each focus gain is reported to the host, so it can tell when the focus enters the grid
    // through the editor.
    if (TQtGridHostWidget* host = Host()) host->NoteFocusIn(event->reason());
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    TQtGridHostWidget* host = Host();
    if (host == nullptr) return;
    // OnFocusLost runs only when FocusLeavesGrid says the focus went outside the host and its
    // children.
    if (owner_ != nullptr && owner_->OnFocusLost && host->FocusLeavesGrid(event->reason())) {
      // The handler runs through Dispatch, so it checks owner_ and OnFocusLost again before
      // calling.
      host->Run([this] {
        if (owner_ != nullptr && owner_->OnFocusLost) owner_->OnFocusLost();
      });
    }
    // NoteFocusOut is called on every focus loss, whether or not OnFocusLost was called.
    host->NoteFocusOut(event->reason());
  }

private:
  TQtGridHostWidget* Host() const { return owner_ != nullptr ? owner_->host_.data() : nullptr; }

  // The grid's key hook, then its character hook for each character the key types.
  bool TakenByGrid(const QKeyEvent& key) {
    TQtGridHostWidget* host = Host();
    if (host == nullptr) return false;
    bool taken = false;
    const int code = VirtualKeyOf(key.key());
    const unsigned shift = KeyShiftState(key);
    // A key with no virtual-key code (0) skips the key hook but can still type characters.
    if (code != 0 && owner_->OnKeyDown) {
      // taken is captured by reference, and owner_ is checked again inside because a hook may make
      // the grid let go of the editor.
      host->Run([&] { taken = owner_ != nullptr && owner_->OnKeyDown && owner_->OnKeyDown(code, shift); });
    }
    if (taken) return true;
    for (char16_t c : KeyCharacters(key)) {
      host->Run([&] {
        if (owner_ != nullptr && owner_->OnChar && owner_->OnChar(c)) taken = true;
      });
    }
    return taken;
  }

  TQtGridEditWindow* owner_;
};

// The line edit is a child of the host, not of this object, so Qt deletes it together with the
// host. edit_ then becomes null and every method does nothing.
TQtGridEditWindow::TQtGridEditWindow(TQtGridHostWidget& host) : host_(&host) {
  auto* edit = new TGridLineEdit(*this, &host);
  edit_ = edit;
  // Sits on the cell: the cell's own lines frame it.
  edit->setFrame(false);
  edit->hide();
  // textChanged fires for SetText as well as for typing, so OnChange follows changes made in code
  // too. The connection's context is the edit, so the connection ends when the edit is deleted.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
    if (OnChange && host_ != nullptr) host_->Run([this] {
        if (OnChange) OnChange();
      });
  });
}

TQtGridEditWindow::~TQtGridEditWindow() {
  if (edit_ == nullptr) return;
  // Detach comes first, so that events the widget still receives before it is deleted no longer
  // reach this object.
  static_cast<TGridLineEdit*>(edit_.data())->Detach();
  // Dropping the textChanged connection means no OnChange can run from this point on.
  QObject::disconnect(edit_, nullptr, edit_, nullptr);
  // As in Hide: the focus stays with the grid (an editor made anew keeps it that way).
  if (edit_->hasFocus() && host_ != nullptr) host_->setFocus(Qt::OtherFocusReason);
  edit_->hide();
  // The grid may let go of its editor from inside one of the editor's own handlers.
  edit_->deleteLater();
}

std::u16string TQtGridEditWindow::Text() const {
  if (edit_ == nullptr) return {};
  const QString text = edit_->text();
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

void TQtGridEditWindow::SetText(const std::u16string& text) {
  if (edit_ != nullptr) edit_->setText(ToQString(text));
}

void TQtGridEditWindow::SelectAll() {
  if (edit_ != nullptr) edit_->selectAll();
}

void TQtGridEditWindow::CaretToEnd() {
  // end(false) moves the caret to the end without extending the selection.
  if (edit_ != nullptr) edit_->end(false);
}

void TQtGridEditWindow::SetBounds(const TGridRect& r) {
  // r is in the host's client coordinates, because the edit is a child of the host.
  if (edit_ != nullptr) edit_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void TQtGridEditWindow::Show() {
  if (edit_ == nullptr) return;
  edit_->show();
  // raise keeps the editor above the host's other children.
  edit_->raise();
}

void TQtGridEditWindow::Hide() {
  if (edit_ == nullptr) return;
  if (edit_->hasFocus() && host_ != nullptr) host_->setFocus(Qt::OtherFocusReason);
  edit_->hide();
}

bool TQtGridEditWindow::Visible() const { return edit_ != nullptr && !edit_->isHidden(); }

void TQtGridEditWindow::SetFocus() {
  if (edit_ != nullptr) edit_->setFocus(Qt::OtherFocusReason);
}

bool TQtGridEditWindow::Focused() const { return edit_ != nullptr && edit_->hasFocus(); }

void TQtGridEditWindow::SetColor(TCanvasColor color) {
  if (edit_ == nullptr) return;
  QPalette pal = edit_->palette();
  // Base is the colour role for the line edit's background.
  pal.setColor(QPalette::Base, ResolvedColor(color));
  edit_->setPalette(pal);
}

void TQtGridEditWindow::SetFont(const TCanvasFont& font) {
  if (edit_ == nullptr) return;
  edit_->setFont(ToQFont(font));
  QPalette pal = edit_->palette();
  // The font's colour becomes the text colour through the Text role.
  pal.setColor(QPalette::Text, ResolvedColor(font.Color));
  edit_->setPalette(pal);
}

void TQtGridEditWindow::SetAlignment(int alignment) {
  if (edit_ == nullptr) return;
  // The alignment codes are 1 for right and 2 for centre; any other value, 0 included, gives left.
  // Vertical centring is added in every case.
  constexpr int kRight = 1;
  constexpr int kCentre = 2;
  const Qt::Alignment horizontal = alignment == kRight ? Qt::AlignRight : alignment == kCentre ? Qt::AlignHCenter : Qt::AlignLeft;
  edit_->setAlignment(horizontal | Qt::AlignVCenter);
}

void TQtGridEditWindow::SetMargins(int left, int right) {
  // Only the horizontal insets are set, and the top and bottom margins stay 0.
  if (edit_ != nullptr) edit_->setTextMargins(left, 0, right, 0);
}

void TQtGridEditWindow::SetRightToLeft(bool rtl) {
  if (edit_ != nullptr) edit_->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- flyout

class TFlyoutWindow : public QWidget {
public:
  // With these flags the window stays above other windows, is never activated, and lets the mouse
  // pass through to whatever lies under it.
  TFlyoutWindow(TQtGridFlyout& owner, QWidget* parent)
      : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                            Qt::WindowTransparentForInput),
        owner_(&owner) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
  }
  void Detach() { owner_ = nullptr; }

protected:
  void paintEvent(QPaintEvent*) override {
    // When the owner is detached or there is no paint handler, nothing is drawn.
    if (owner_ == nullptr || !owner_->OnPaint) return;
    // Nothing may escape to the toolkit; a failing paint just leaves the window as it is.
    try {
      QPainter painter(this);
      // The canvas covers the whole window in the window's own coordinates, with its origin at the
      // top-left.
      TQtCanvas canvas(painter, {0, 0, width(), height()}, this);
      owner_->OnPaint(canvas);
    } catch (...) {
    }
  }

private:
  TQtGridFlyout* owner_;
};

// The window is a child of the host, so it is deleted along with the host, and window_ then
// becomes null.
TQtGridFlyout::TQtGridFlyout(TQtGridHostWidget& host) : host_(&host), window_(new TFlyoutWindow(*this, &host)) {}

TQtGridFlyout::~TQtGridFlyout() {
  if (window_ == nullptr) return;
  // Detaching before the deferred delete stops any paint that still arrives from calling into this
  // object.
  static_cast<TFlyoutWindow*>(window_.data())->Detach();
  window_->hide();
  window_->deleteLater();
}

// bounds_ is kept even when there is no window, so Bounds returns the last rectangle set. The
// rectangle is in screen coordinates.
void TQtGridFlyout::SetBounds(const TGridRect& r) {
  bounds_ = r;
  if (window_ != nullptr) window_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void TQtGridFlyout::SetShape(const std::vector<TGridPoint>& polygon) {
  if (window_ == nullptr) return;
  // An empty polygon removes the mask, so the whole rectangle is shown.
  if (polygon.empty()) {
    window_->clearMask();
    return;
  }
  QPolygon shape;
  for (const TGridPoint& p : polygon) shape << QPoint(p.X, p.Y);
  // The points are relative to the window, and QRegion(QPolygon) uses the odd-even fill rule by
  // default.
  window_->setMask(QRegion(shape));
}

void TQtGridFlyout::Show() {
  if (window_ == nullptr) return;
  window_->show();
  window_->raise();
}

void TQtGridFlyout::Hide() {
  if (window_ != nullptr) window_->hide();
}

bool TQtGridFlyout::Visible() const { return window_ != nullptr && !window_->isHidden(); }

void TQtGridFlyout::Repaint() {
  // update only schedules a paint; OnPaint runs later, from paintEvent.
  if (window_ != nullptr) window_->update();
}

// ---- hint

TQtGridHintWindow::TQtGridHintWindow(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
  // Together with the window flags, this means the hint never takes the focus from the grid or its
  // editor.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setMargin(kHintMargin);
  setTextFormat(Qt::PlainText);
  setMouseTracking(true);  // the moves it passes on are those without a button, too
}

void TQtGridHintWindow::PassOn(const QMouseEvent& event) {
  // The owner is the parent widget given at construction; if there is none, the event is dropped.
  QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  // The event is rebuilt with the owner's local position for the same global point, keeps its
  // button, buttons and modifiers, and is sent at once.
  QMouseEvent passed(event.type(), owner->mapFromGlobal(event.globalPosition()), event.globalPosition(),
                     event.button(), event.buttons(), event.modifiers());
  QApplication::sendEvent(owner, &passed);
}

void TQtGridHintWindow::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  // OnPointerLeft fires after QLabel's own handling, each time the pointer leaves the label.
  if (OnPointerLeft) OnPointerLeft();
}

void TQtGridHintWindow::ShowAt(const QString& hintText, const QPoint& globalTopLeft) {
  setText(hintText);
  // adjustSize runs first, so that width() and height() below match the new text.
  adjustSize();
  QPoint at = globalTopLeft;
  // The top-left is clamped into the available area of the screen that holds the point. Right and
  // bottom are pulled in first, and left and top win if the hint is larger than that area. For
  // example, with an area 1920 wide and a hint 200 wide asked for at x=1800, min(1800, 1720) gives
  // 1720. When no screen holds the point, the hint is not clamped.
  if (const QScreen* screen = QGuiApplication::screenAt(globalTopLeft)) {
    const QRect area = screen->availableGeometry();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - height())));
  }
  move(at);
  show();
  raise();
}

}  // namespace yl::platform
