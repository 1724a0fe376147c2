/*
 * Shows a grid in a Qt widget in one of two modes. With a paint client set, it forwards keys,
 * mouse, wheel, focus, scroll-bar actions, timers and paints to that client, and it tracks the
 * pending repaint area so PaintPending can force a synchronous paint. With no client, it draws a
 * plain content itself as a header line plus rows, with its own vertical bar. Client and content
 * callbacks go through Run, which uses Dispatch when it is set; OnPopup and OnClicked are called
 * directly.
 */
#include "platform/ui/qt/QtGridHostWidget.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/qt/QtCanvas.h"
#include "platform/ui/qt/QtGridInput.h"

namespace yl::platform {

namespace {
// Passes the explicit size, so the text need not be null-terminated and embedded zero bytes are
// kept.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// MeasureText looks only at this bit of its format argument; with it set and a positive width, the
// text is wrapped to that width.
constexpr unsigned kWordBreakFormat = 0x10;  // DT_WORDBREAK
// Rows one wheel notch scrolls the plain content.
constexpr int kWheelStepRows = 3;
// angleDelta units per notch. Integer division drops partial notches: a delta of 240 gives 2
// notches, and a delta of 60 gives 0.
constexpr int kWheelNotch = 120;

// The grid's button number of a Qt button; -1 for the others.
int ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return kButtonLeft;
    case Qt::RightButton: return kButtonRight;
    case Qt::MiddleButton: return kButtonMiddle;
    default: return -1;
  }
}
}  // namespace

// Both bars are children of this widget and start hidden; ShowScrollBar (client mode) or
// UpdateContentBar (content mode) shows them.
TQtGridHostWidget::TQtGridHostWidget(QWidget* parent)
    : QWidget(parent), horizontal_(new QScrollBar(Qt::Horizontal, this)), vertical_(new QScrollBar(Qt::Vertical, this)) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  horizontal_->hide();
  vertical_->hide();
  // Only the plain content repaints on a value change; a client hears of the change through
  // ScrollRequest and invalidates what it needs.
  QObject::connect(vertical_, &QScrollBar::valueChanged, this, [this] {
    if (client_ == nullptr) update();
  });
  QObject::connect(vertical_, &QScrollBar::actionTriggered, this,
                   [this](int action) { BarAction(TGridScrollBarKind::Vertical, action); });
  QObject::connect(horizontal_, &QScrollBar::actionTriggered, this,
                   [this](int action) { BarAction(TGridScrollBarKind::Horizontal, action); });
  // A released thumb is reported as action -1, which BarAction turns into the end-of-scroll code.
  QObject::connect(vertical_, &QScrollBar::sliderReleased, this,
                   [this] { BarAction(TGridScrollBarKind::Vertical, -1); });
  QObject::connect(horizontal_, &QScrollBar::sliderReleased, this,
                   [this] { BarAction(TGridScrollBarKind::Horizontal, -1); });
  // Activation of the whole application, not just this window, is passed to the client.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (client_ != nullptr) Run([this, state] { client_->ApplicationActivated(state == Qt::ApplicationActive); });
  });
}

// With no Dispatch the handler runs directly, so anything it throws reaches the caller.
void TQtGridHostWidget::Run(const std::function<void()>& handler) {
  if (Dispatch) {
    Dispatch(handler);
  } else {
    handler();
  }
}

void TQtGridHostWidget::SetPaintClient(TGridPaintClient* client) {
  client_ = client;
  // The grid shows its selection only while it has the focus, so a click must give it.
  setFocusPolicy(client_ != nullptr ? Qt::StrongFocus : Qt::NoFocus);
  // The grid sets its cursors and hot-tracks headers from moves without a button held.
  setMouseTracking(client_ != nullptr);
  // Repaints at once, so the widget switches between client painting and content painting.
  update();
}

// Example: a click on the arrow below the thumb triggers SliderSingleStepAdd, and the client gets
// code 1. Actions outside the switch, such as SliderNoAction, send nothing.
void TQtGridHostWidget::BarAction(TGridScrollBarKind kind, int action) {
  if (client_ == nullptr) return;
  // Scroll request codes: 0 line up, 1 line down, 2 page up, 3 page down, 5 track, 6 top,
  // 7 bottom, 8 end of scroll (-1 here: the thumb was released).
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = 0; break;
    case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
    case QAbstractSlider::SliderPageStepSub: code = 2; break;
    case QAbstractSlider::SliderPageStepAdd: code = 3; break;
    case QAbstractSlider::SliderMove: code = 5; break;
    case QAbstractSlider::SliderToMinimum: code = 6; break;
    case QAbstractSlider::SliderToMaximum: code = 7; break;
    case -1: code = 8; break;
    default: return;
  }
  // client_ is read when the lambda runs, not when it is made.
  Run([this, kind, code] { client_->ScrollRequest(kind, code); });
}

// FocusChanged is sent on every focus change, while NoteFocusIn reports an entry only once per
// stay inside the grid.
void TQtGridHostWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (client_ != nullptr) Run([this] { client_->FocusChanged(true); });
  NoteFocusIn(event->reason());
}

void TQtGridHostWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (client_ != nullptr) Run([this] { client_->FocusChanged(false); });
  NoteFocusOut(event->reason());
}

namespace {
bool ByKeyboard(Qt::FocusReason reason) { return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason; }
}  // namespace

// entered_ keeps one FocusEntered(true) per entry, however often the focus moves among the grid
// and its child windows.
void TQtGridHostWidget::NoteFocusIn(Qt::FocusReason reason) {
  if (entered_) return;  // from one of our own windows to another, or back after a pop-up
  entered_ = true;
  if (client_ != nullptr) Run([this, reason] { client_->FocusEntered(true, ByKeyboard(reason)); });
}

// The exit is reported only when FocusLeavesGrid says the focus went outside this widget and its
// descendants.
void TQtGridHostWidget::NoteFocusOut(Qt::FocusReason reason) {
  if (!entered_ || !FocusLeavesGrid(reason)) return;
  entered_ = false;
  if (client_ != nullptr) Run([this, reason] { client_->FocusEntered(false, ByKeyboard(reason)); });
}

bool TQtGridHostWidget::FocusLeavesGrid(Qt::FocusReason reason) const {
  // A pop-up menu gives the focus back when it closes; another application's window leaves the
  // focus widget where it was for when this window is active again.
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
  const QWidget* now = QApplication::focusWidget();
  // A null focus widget means no widget of this application has the focus. A focused descendant,
  // such as an edit window, keeps the grid entered.
  return now == nullptr || (now != this && !isAncestorOf(now));
}

bool TQtGridHostWidget::event(QEvent* event) {
  // Tab and Backtab normally move the focus before keyPressEvent sees them; the grid gets them
  // when it asks for them.
  if (event->type() == QEvent::KeyPress && client_ != nullptr) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      unsigned code = 0;
      // The client is asked on each Tab press, so whether it wants Tab can change from one press
      // to the next.
      Run([&] { code = client_->DialogCode(); });
      if ((code & dlgc::kWantTab) != 0) {
        // Returning true keeps QWidget::event from moving the focus; when the grid doesn't want
        // Tab, the key falls through and the focus moves as usual.
        keyPressEvent(key);
        return true;
      }
    }
  }
  return QWidget::event(event);
}

bool TQtGridHostWidget::IsMenuKey(const QKeyEvent& event) {
  // The keypad flag is dropped so a Menu key reported with it still counts. The test is exact
  // equality, so Ctrl+Shift+F10 does not open the menu.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Without a client, or when MenuPoint finds no point, the menu opens at the widget's top-left
// corner. A found point is in client coordinates and is mapped to the screen here.
void TQtGridHostWidget::OpenMenuFromKeyboard() {
  QPoint at(0, 0);
  if (client_ != nullptr) {
    int x = 0;
    int y = 0;
    bool found = false;
    Run([&] { found = client_->MenuPoint(x, y); });
    if (found) at = QPoint(x, y);
  }
  if (OnPopup) OnPopup(mapToGlobal(at));
}

void TQtGridHostWidget::keyPressEvent(QKeyEvent* event) {
  // The desktop's keys for a context menu open the pop-up menu at the current cell, so that
  // everything the menu offers is reachable without the mouse.
  if (IsMenuKey(*event)) {
    OpenMenuFromKeyboard();
    event->accept();
    return;
  }
  if (client_ == nullptr) {
    QWidget::keyPressEvent(event);
    return;
  }
  // VirtualKeyOf gives 0 for keys with no code, and such keys skip KeyDown and go straight to
  // character input.
  const int code = VirtualKeyOf(event->key());
  const unsigned shift = KeyShiftState(*event);
  bool used = false;
  if (code != 0) Run([&] { used = client_->KeyDown(code, shift); });
  // Characters are sent only when KeyDown did not use the key, so one key press is never handled
  // twice.
  if (!used) {
    for (char16_t c : KeyCharacters(*event)) {
      // The loop stops if the handler of an earlier character removed the client.
      if (client_ == nullptr) break;
      Run([this, c] { client_->CharInput(c); });
    }
  }
  // The key is accepted even when unused, so it never propagates to the parent widget.
  event->accept();
}

void TQtGridHostWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (client_ != nullptr) Run([this] { client_->MouseEnter(); });
}

void TQtGridHostWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // A hint shown under the pointer takes it from the grid on some window systems; the pointer is
  // still over the grid, so the hint must not go away for that (it would come back at the next
  // move, and go again, for as long as the pointer stays).
  if (PointerOverHint()) return;
  if (client_ != nullptr) Run([this] { client_->MouseLeave(); });
}

// Compares the last pointer position seen by mouseMoveEvent, in screen coordinates, with the
// hint's geometry.
bool TQtGridHostWidget::PointerOverHint() const {
  return hint_ != nullptr && hint_->isVisible() && hint_->geometry().contains(lastPointer_);
}

// Called through the hint window's OnPointerLeft, which ShowHint wires up.
void TQtGridHostWidget::PointerLeftHint() {
  // Back over the grid the pointer's moves go on as before; anywhere else it has left the grid.
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  if (client_ != nullptr) Run([this] { client_->MouseLeave(); });
}

// The override cursor is application-wide, so a push left by SetGlobalCursor is popped here.
TQtGridHostWidget::~TQtGridHostWidget() {
  if (globalCursor_ != 0) QGuiApplication::restoreOverrideCursor();
}

void TQtGridHostWidget::SetCursor(int cursorId) {
  if (cursorId == cursor::kDefault) {
    unsetCursor();
  } else {
    setCursor(GridCursor(cursorId));
  }
}

// Qt keeps override cursors on a stack. Going from default to A pushes, A to B replaces the top,
// and B to default pops, so this widget holds at most one entry.
void TQtGridHostWidget::SetGlobalCursor(int cursorId) {
  if (cursorId == globalCursor_) return;
  if (cursorId == cursor::kDefault) {
    QGuiApplication::restoreOverrideCursor();
  } else if (globalCursor_ == cursor::kDefault) {
    QGuiApplication::setOverrideCursor(GridCursor(cursorId));
  } else {
    QGuiApplication::changeOverrideCursor(GridCursor(cursorId));
  }
  globalCursor_ = cursorId;
}

void TQtGridHostWidget::CaptureMouse() { grabMouse(); }
void TQtGridHostWidget::ReleaseMouse() {
  // Releasing only our own grab leaves a grab held by another widget alone.
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

TGridPoint TQtGridHostWidget::ClientToScreen(const TGridPoint& p) const {
  const QPoint s = mapToGlobal(QPoint(p.X, p.Y));
  return {s.x(), s.y()};
}

TGridPoint TQtGridHostWidget::ScreenToClient(const TGridPoint& p) const {
  const QPoint c = mapFromGlobal(QPoint(p.X, p.Y));
  return {c.x(), c.y()};
}

// Only Tab is handled, and the shift bit picks backward movement. The move is queued so the focus
// changes after the current key handler has returned.
void TQtGridHostWidget::PostKeyToParent(int key, unsigned shift) {
  if (key != vk::kTab) return;
  const bool forward = (shift & kShiftBit) == 0;
  QMetaObject::invokeMethod(this, [this, forward] { focusNextPrevChild(forward); }, Qt::QueuedConnection);
}

void TQtGridHostWidget::SetFocus() { setFocus(Qt::OtherFocusReason); }
bool TQtGridHostWidget::Focused() const { return hasFocus(); }

void TQtGridHostWidget::ShowHint(const std::u16string& text, const TGridPoint& clientPoint) {
  // The hint is made once, as a child of this widget, and reused for every later hint.
  if (hint_ == nullptr) {
    hint_ = new TQtGridHintWindow(this);
    hint_->OnPointerLeft = [this] { PointerLeftHint(); };
  }
  hint_->ShowAt(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())),
                mapToGlobal(QPoint(clientPoint.X, clientPoint.Y)));
}

void TQtGridHostWidget::HideHint() {
  if (hint_ != nullptr) hint_->hide();
}

QWidget* TQtGridHostWidget::HintWindow() const { return hint_; }

std::unique_ptr<TGridEditWindow> TQtGridHostWidget::CreateEditWindow() {
  return std::make_unique<TQtGridEditWindow>(*this);
}

std::unique_ptr<TGridFlyout> TQtGridHostWidget::CreateFlyout() { return std::make_unique<TQtGridFlyout>(*this); }

void TQtGridHostWidget::SetContent(TGridContent* content) {
  content_ = content;
  UpdateContentBar();
  update();
}

TGridRect TQtGridHostWidget::ClientRect() const {
  // Visible bars are subtracted by their hinted thickness, and the result is clamped at zero for a
  // widget smaller than its bars.
  const int w = width() - (vertical_->isVisible() ? vertical_->sizeHint().width() : 0);
  const int h = height() - (horizontal_->isVisible() ? horizontal_->sizeHint().height() : 0);
  return {0, 0, std::max(0, w), std::max(0, h)};
}

void TQtGridHostWidget::InvalidateRect(const TGridRect& r) {
  // Empty or inverted rectangles are ignored.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // Only what lies inside the window can ever be painted (and leave the pending area).
  const QRect area = QRect(r.Left, r.Top, r.Width(), r.Height()) & rect();
  if (area.isEmpty()) return;
  // pending_ mirrors what Qt will repaint, so PaintPending can force exactly that area at once.
  pending_ += area;
  update(area);
}

void TQtGridHostWidget::InvalidateAll() {
  pending_ = QRegion(rect());
  update();
}

// The toolkit moves its own pending repaints inside the band with the pixels; ours follow the same
// way, and the strip the move uncovers is pending too.
void TQtGridHostWidget::ScrollBand(int dx, int dy, const TGridRect& clip) {
  // Example: band (0,0,100,100) and dy -10. Pending parts inside the band move up 10 and are
  // clipped to it, and the uncovered strip, rows 90 to 99, is added. Pending parts outside the
  // band stay where they are.
  const QRect band(clip.Left, clip.Top, clip.Width(), clip.Height());
  const QRegion moved = (pending_ & band).translated(dx, dy) & band;
  pending_ = ((pending_ - band) + moved + (QRegion(band) - band.translated(dx, dy))) & rect();
  scroll(dx, dy, band);
}

void TQtGridHostWidget::PaintPending() {
  if (client_ == nullptr) {
    // The plain content has no pending tracking, so the whole widget is repainted.
    repaint();
    return;
  }
  // A repaint has the toolkit paint every pending area of the window (ours among them) before it returns.
  if (!pending_.isEmpty()) repaint(pending_);
}

QScrollBar* TQtGridHostWidget::Bar(TGridScrollBarKind kind) const {
  return kind == TGridScrollBarKind::Vertical ? vertical_ : horizontal_;
}

void TQtGridHostWidget::SetScrollBar(TGridScrollBarKind kind, const TGridScrollInfo& info) {
  QScrollBar* bar = Bar(kind);
  // Signals are blocked so setting the bar from code sends no ScrollRequest and no repaint.
  const QSignalBlocker quiet(bar);
  // Qt's maximum is the last top position, not the last item: Min 0, Max 99 and Page 10 give the
  // range 0 to 90. A page below 1 counts as 1, and the maximum never falls below Min.
  bar->setRange(info.Min, std::max(info.Min, info.Max - std::max(info.Page, 1) + 1));
  bar->setPageStep(std::max(info.Page, 1));
  bar->setValue(info.Position);
}

// A bar that comes or goes changes the client area as a resize of the window would.
void TQtGridHostWidget::ShowScrollBar(TGridScrollBarKind kind, bool visible) {
  Bar(kind)->setVisible(visible);
  LayoutBars();
  NoteClientSize();
}

void TQtGridHostWidget::NoteClientSize() {
  const TGridRect old = lastClient_;
  lastClient_ = ClientRect();
  // The client gets the old size and is told only when the client rectangle really changed.
  if (client_ != nullptr && !(old == lastClient_)) Run([this, old] { client_->ClientResized(old.Width(), old.Height()); });
}

// sliderPosition follows the thumb while it is dragged.
int TQtGridHostWidget::ScrollBarTrackPosition(TGridScrollBarKind kind) const { return Bar(kind)->sliderPosition(); }

TGridPoint TQtGridHostWidget::MeasureText(const std::u16string& text, const TGridFontInfo& fontFacts, unsigned format,
                                          int width) const {
  // Starts from the widget's font; style bit 1 makes it bold and bit 2 italic.
  QFont f = font();
  if (!fontFacts.Name.empty()) f.setFamily(QString::fromUtf16(fontFacts.Name.data(), static_cast<qsizetype>(fontFacts.Name.size())));
  f.setBold((fontFacts.Style & 1u) != 0);
  f.setItalic((fontFacts.Style & 2u) != 0);
  const QFontMetrics metrics(f);
  const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  if ((format & kWordBreakFormat) != 0 && width > 0) {
    // The very tall rectangle lets the wrapped height grow as far as the text needs.
    const QRect r = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, s);
    return {r.width(), r.height()};
  }
  return {metrics.horizontalAdvance(s), metrics.height()};
}

int TQtGridHostWidget::StartTimer(int intervalMs, std::function<void()> onTick) {
  // Ids start at 1 and only go up, so a stopped timer's id is never handed out again.
  const int id = ++lastTimer_;
  // Parented to the widget, so timers that are never stopped are deleted with it.
  auto* timer = new QTimer(this);
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, this, [this, onTick = std::move(onTick)] { Run(onTick); });
  timers_[id] = timer;
  timer->start();
  return id;
}

void TQtGridHostWidget::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // deleteLater lets StopTimer be called from inside that timer's own tick; an unknown id is
  // ignored.
  it->second->deleteLater();
  timers_.erase(it);
}

void TQtGridHostWidget::LayoutBars() {
  const int vw = vertical_->sizeHint().width();
  const int hh = horizontal_->sizeHint().height();
  // Each bar is shortened by the other's thickness while the other is shown, so they don't overlap
  // in the corner.
  const int w = width() - (vertical_->isVisible() ? vw : 0);
  const int h = height() - (horizontal_->isVisible() ? hh : 0);
  vertical_->setGeometry(width() - vw, 0, vw, h);
  horizontal_->setGeometry(0, height() - hh, w, hh);
}

void TQtGridHostWidget::resizeEvent(QResizeEvent*) {
  // UpdateContentBar may show or hide the vertical bar, so it runs before NoteClientSize measures
  // the client area.
  LayoutBars();
  UpdateContentBar();
  NoteClientSize();
}

namespace {
constexpr int kRollMarkerSize = 32;
// Moving the marker by this offset puts its dot under the pressed point.
constexpr QPoint kRollMarkerOffset(7, 11);

// Up and down pentagons around a dot: the marker's outline.
QRegion RollMarkerRegion() {
  QRegion region(QPolygon({QPoint(-1, 7), QPoint(7, -1), QPoint(8, 0), QPoint(14, 7), QPoint(0, 6)}));
  region += QRegion(QPolygon({QPoint(-1, 15), QPoint(14, 15), QPoint(6, 22), QPoint(6, 22), QPoint(-1, 14)}));
  region += QRegion(QRect(QPoint(5, 9), QPoint(10, 14)), QRegion::Ellipse);
  return region;
}

}  // namespace

void TQtGridHostWidget::ShowRollMarker(const QPoint& globalOrigin) {
  if (rollMarker_ == nullptr) {
    // A frameless tooltip-type window; the mask cuts it to the marker's outline, filled with the
    // disabled text colour.
    rollMarker_ = new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint);
    rollMarker_->resize(kRollMarkerSize, kRollMarkerSize);
    rollMarker_->setAutoFillBackground(true);
    QPalette pal = rollMarker_->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Disabled, QPalette::Text));
    rollMarker_->setPalette(pal);
    rollMarker_->setMask(RollMarkerRegion());
  }
  rollMarker_->move(globalOrigin - kRollMarkerOffset);
  rollMarker_->show();
}

void TQtGridHostWidget::SetRollCursor(int direction) {
  // A negative direction shows the up cursor, a positive one the down cursor, and zero the plain
  // roll cursor.
  const QCursor cursor = GridCursor(direction < 0 ? cursor::kRollUp : direction > 0 ? cursor::kRollDown : cursor::kRoll);
  setCursor(cursor);
  // The marker gets the same cursor, so the pointer looks the same over it.
  if (rollMarker_ != nullptr) rollMarker_->setCursor(cursor);
}

void TQtGridHostWidget::mouseMoveEvent(QMouseEvent* event) {
  // Recorded even without a client, because PointerOverHint uses it.
  lastPointer_ = event->globalPosition().toPoint();
  if (client_ == nullptr) return;
  const QPoint p = event->position().toPoint();
  // While rolling, moves go only to RollMove and never to MouseMove.
  if (rolling_) {
    int direction = 0;
    Run([&] { direction = client_->RollMove(p.x(), p.y()); });
    SetRollCursor(direction);
    return;
  }
  const unsigned shift = ShiftStateOf(event->modifiers(), event->buttons());
  Run([&] { client_->MouseMove(shift, p.x(), p.y()); });
}

void TQtGridHostWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The release of any button ends rolling and undoes the grab taken in mousePressEvent.
  if (rolling_) {
    rolling_ = false;
    if (client_ != nullptr) Run([this] { client_->RollEnd(); });
    if (rollMarker_ != nullptr) rollMarker_->hide();
    unsetCursor();
    releaseMouse();
    return;
  }
  if (client_ == nullptr) return;
  const int button = ButtonOf(event->button());
  if (button < 0) return;
  const QPoint p = event->position().toPoint();
  const unsigned shift = ShiftStateOf(event->modifiers(), event->buttons());
  Run([&] { client_->MouseUp(button, shift, p.x(), p.y()); });
  // OnClicked fires only after the client has handled the left release.
  if (button == kButtonLeft && OnClicked) OnClicked();
}

void TQtGridHostWidget::UpdateContentBar() {
  // Only the plain content manages this bar; a client sets its bars itself.
  if (content_ == nullptr || client_ != nullptr) return;
  // At least one row counts as visible. Example: if 9 rows fit and the content has 25, the range
  // is 0 to 16, the page is 9 and the bar is shown.
  const int visibleRows = std::max(1, (height() - kHeaderHeight) / kRowHeight);
  const int rows = content_->ContentRowCount();
  const bool needed = rows > visibleRows;
  vertical_->setRange(0, std::max(0, rows - visibleRows));
  vertical_->setPageStep(visibleRows);
  if (vertical_->isVisible() != needed) {
    vertical_->setVisible(needed);
    LayoutBars();
  }
}

Qt::Alignment TextAlignment(TGridContent::TContentAlignment alignment) {
  switch (alignment) {
    case TGridContent::caRight: return Qt::AlignVCenter | Qt::AlignRight;
    case TGridContent::caCenter: return Qt::AlignVCenter | Qt::AlignHCenter;
    // Values outside the switch also fall through to left alignment.
    case TGridContent::caLeft: break;
  }
  return Qt::AlignVCenter | Qt::AlignLeft;
}

void TQtGridHostWidget::paintEvent(QPaintEvent* event) {
  // Nothing may escape to the toolkit; a content that cannot be read just stops this paint.
  try {
    if (client_ != nullptr) {
      // The painted region leaves pending_, so PaintPending does not paint it again.
      pending_ -= event->region();
      QPainter painter(this);
      const TGridRect client = ClientRect();
      TQtCanvas canvas(painter, client, this);
      const QRect dirty = event->rect();
      // The dirty rectangle is passed as left, top, right and bottom, with the right and bottom
      // edges exclusive.
      client_->PaintGrid(canvas, {dirty.left(), dirty.top(), dirty.left() + dirty.width(), dirty.top() + dirty.height()});
      return;
    }
    PaintContent();
  } catch (...) {
  }
}

void TQtGridHostWidget::PaintContent() {
  QPainter painter(this);
  const QPalette& pal = palette();
  const TGridRect client = ClientRect();
  painter.fillRect(QRect(0, 0, client.Width(), client.Height()), pal.base());
  if (content_ == nullptr) return;
  // Keeps the bar in step with a changed row count before the first row shown is read.
  UpdateContentBar();

  const int columns = content_->ContentColumnCount();
  const int rows = content_->ContentRowCount();
  const int first = vertical_->isVisible() ? vertical_->value() : 0;

  // Header line.
  int x = 0;
  // Columns are laid out only by their content widths; there is no horizontal scrolling, so
  // columns beyond the edge are clipped.
  for (int c = 0; c < columns; ++c) {
    const int w = content_->ContentWidth(c);
    const QRect cell(x, 0, w, kHeaderHeight);
    painter.fillRect(cell, pal.button());
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(cell.adjusted(kTextPadding, 0, -kTextPadding, 0), TextAlignment(content_->ContentHeaderAlignment(c)),
                     Q(content_->ContentCaption(c)));
    x += w;
  }

  // Rows.
  const int current = content_->ContentCurrentRow();
  // Stops at the last row or at the bottom of the client area, whichever comes first.
  for (int r = first, y = kHeaderHeight; r < rows && y < client.Height(); ++r, y += kRowHeight) {
    const bool isCurrent = r == current;
    x = 0;
    for (int c = 0; c < columns; ++c) {
      const int w = content_->ContentWidth(c);
      const QRect cell(x, y, w, kRowHeight);
      if (isCurrent) painter.fillRect(cell, pal.highlight());
      painter.setPen(pal.color(QPalette::Midlight));
      painter.drawLine(cell.bottomLeft(), cell.bottomRight());
      painter.setPen(pal.color(isCurrent ? QPalette::HighlightedText : QPalette::Text));
      painter.drawText(cell.adjusted(kTextPadding, 0, -kTextPadding, 0), TextAlignment(content_->ContentAlignment(c)),
                       Q(content_->ContentText(c, r)));
      x += w;
    }
  }
}

bool TQtGridHostWidget::CellAt(const QPoint& point, int& column, int& row) const {
  if (content_ == nullptr || point.y() < kHeaderHeight) return false;
  const int first = vertical_->isVisible() ? vertical_->value() : 0;
  // The row comes from the scroll position; the header line is never a cell.
  row = first + (point.y() - kHeaderHeight) / kRowHeight;
  if (row >= content_->ContentRowCount()) return false;
  int x = 0;
  // Example: with widths 50 and 80, x 60 falls in column 1. A point beyond the last column hits
  // nothing.
  for (int c = 0; c < content_->ContentColumnCount(); ++c) {
    x += content_->ContentWidth(c);
    if (point.x() < x) {
      column = c;
      return true;
    }
  }
  return false;
}

void TQtGridHostWidget::mousePressEvent(QMouseEvent* event) {
  // A middle press with a client returns even when RollStart declines, so the middle button never
  // reaches MouseDown.
  if (event->button() == Qt::MiddleButton && client_ != nullptr) {
    const QPoint p = event->position().toPoint();
    bool started = false;
    Run([&] { started = client_->RollStart(p.x(), p.y()); });
    if (started) {
      rolling_ = true;
      SetRollCursor(0);
      ShowRollMarker(event->globalPosition().toPoint());
      grabMouse();
    }
    return;
  }
  if (client_ != nullptr) {
    ClientPress(*event, 0);
    return;
  }
  int column = 0;
  int row = 0;
  if (CellAt(event->position().toPoint(), column, row)) {
    // Without a client, a press of any button on a cell reports the click.
    Run([this, column, row] { content_->ContentCellClicked(column, row); });
    update();
  }
  if (event->button() == Qt::RightButton) {
    if (OnPopup) OnPopup(event->globalPosition().toPoint());
  } else if (event->button() == Qt::LeftButton) {
    if (OnClicked) OnClicked();
  }
}

void TQtGridHostWidget::ClientPress(const QMouseEvent& event, unsigned extraShift) {
  const int button = ButtonOf(event.button());
  // Other buttons send no MouseDown.
  if (button != kButtonLeft && button != kButtonRight) return;  // the middle button only rolls
  const QPoint p = event.position().toPoint();
  const unsigned shift = ShiftStateOf(event.modifiers(), event.buttons()) | extraShift;
  Run([&] { client_->MouseDown(button, shift, p.x(), p.y()); });
  // The grid has made the clicked cell current before the menu opens for it.
  if (button == kButtonRight && OnPopup) OnPopup(event.globalPosition().toPoint());
}

void TQtGridHostWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Without a client, or with the middle button, a double click counts as one more press.
  if (client_ == nullptr || event->button() == Qt::MiddleButton) {
    mousePressEvent(event);
    return;
  }
  ClientPress(*event, kDoubleClickBit);
}

void TQtGridHostWidget::wheelEvent(QWheelEvent* event) {
  if (client_ != nullptr) {
    const int notches = event->angleDelta().y() / kWheelNotch;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    bool used = false;
    Run([&] { used = client_->WheelTurned(notches, ctrl); });
    // An unused wheel event is ignored, so Qt passes it on to the parent.
    if (used) {
      event->accept();
    } else {
      event->ignore();
    }
    return;
  }
  if (!vertical_->isVisible()) return;
  // One notch up lowers the value by three rows; setValue clamps the result to the bar's range.
  vertical_->setValue(vertical_->value() - event->angleDelta().y() / kWheelNotch * kWheelStepRows);
}

}  // namespace yl::platform
