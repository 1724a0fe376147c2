#pragma once
// The grid's host widget on Qt: it answers the grid control's host requests (geometry, repaint,
// scroll bars, text sizes, timers) and, until the grid paints itself, shows the grid's content in
// the simplest way: a header line of captions, one line per row, the current row highlighted.
// A left click makes a cell current; a right click does too and then opens the pop-up menu.
// With a paint client set, the mouse, the keyboard and the focus go to the client instead, and
// the input services (cursors, capture, hints, the in-place editor, flyouts) serve it.
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/api/Controls.h"
#include "platform/ui/api/GridHost.h"
#include "platform/ui/qt/QtGridWindows.h"

class QKeyEvent;
class QScrollBar;
class QTimer;

namespace yl::platform {

class TQtGridHostWidget : public QWidget, public TGridHost {
public:
  static constexpr int kHeaderHeight = 18;
  static constexpr int kRowHeight = 16;
  static constexpr int kTextPadding = 2;

  explicit TQtGridHostWidget(QWidget* parent);
  ~TQtGridHostWidget() override;

  void SetContent(TGridContent* content);
  // Paints at once what the paint client has invalidated since the last paint (nothing when it
  // has invalidated nothing); without a paint client, the whole fallback look.
  void PaintPending();

  std::function<void(const QPoint& globalPos)> OnPopup;
  std::function<void()> OnClicked;
  // Runs a handler under the application's top-level error report.
  std::function<void(const std::function<void()>&)> Dispatch;

  // ---- TGridHost
  TGridRect ClientRect() const override;
  void InvalidateRect(const TGridRect& rect) override;
  void InvalidateAll() override;
  void ScrollBand(int dx, int dy, const TGridRect& clip) override;
  void SetScrollBar(TGridScrollBarKind kind, const TGridScrollInfo& info) override;
  void ShowScrollBar(TGridScrollBarKind kind, bool visible) override;
  int ScrollBarTrackPosition(TGridScrollBarKind kind) const override;
  TGridPoint MeasureText(const std::u16string& text, const TGridFontInfo& font, unsigned format,
                         int width) const override;
  int StartTimer(int intervalMs, std::function<void()> onTick) override;
  void StopTimer(int id) override;
  void SetPaintClient(TGridPaintClient* client) override;
  TGridPaintClient* PaintClient() const override { return client_; }

  // ---- TGridHost input services
  void SetCursor(int cursorId) override;
  void SetGlobalCursor(int cursorId) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  TGridPoint ClientToScreen(const TGridPoint& p) const override;
  TGridPoint ScreenToClient(const TGridPoint& p) const override;
  // Tab moves the focus to the next control and Shift+Tab to the previous one, once the events
  // waiting now have run; other keys have no meaning for the parent form.
  void PostKeyToParent(int key, unsigned shift) override;
  void SetFocus() override;
  bool Focused() const override;
  void ShowHint(const std::u16string& text, const TGridPoint& clientPoint) override;
  void HideHint() override;
  std::unique_ptr<TGridEditWindow> CreateEditWindow() override;
  std::unique_ptr<TGridFlyout> CreateFlyout() override;

  // The hint window while one has been shown (tests look at it).
  QWidget* HintWindow() const;

  // Runs a handler of the client or of a child window through Dispatch.
  void Run(const std::function<void()>& handler);
  // Focus changes of the host's own child windows (the in-place editor): together with the
  // host's own they tell when the focus enters the grid and when it leaves it.
  void NoteFocusIn(Qt::FocusReason reason);
  void NoteFocusOut(Qt::FocusReason reason);
  // Whether the focus, just moved for `reason`, went to a window outside the host and its
  // children (a pop-up menu or another application taking it is no leaving).
  bool FocusLeavesGrid(Qt::FocusReason reason) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // Whether the pointer, at its last move over the grid, was where the hint now shows.
  bool PointerOverHint() const;
  void PointerLeftHint();
  // The Menu key, or Shift+F10.
  static bool IsMenuKey(const QKeyEvent& event);
  void OpenMenuFromKeyboard();
  QScrollBar* Bar(TGridScrollBarKind kind) const;
  void LayoutBars();
  // Tells the paint client when the client area is no longer the size it was last told.
  void NoteClientSize();
  // A press or double click handed to the paint client (then the pop-up menu for the right button).
  void ClientPress(const QMouseEvent& event, unsigned extraShift);
  // The cell under a client point in the fallback look: false outside the rows.
  bool CellAt(const QPoint& point, int& column, int& row) const;
  void UpdateContentBar();
  void PaintContent();

  // A scroll-bar action handed to the paint client as its request code.
  void BarAction(TGridScrollBarKind kind, int action);

  // What the paint client invalidated and no paint has covered yet, moved along with scrolls.
  QRegion pending_;
  TGridContent* content_ = nullptr;
  TGridPaintClient* client_ = nullptr;
  TGridRect lastClient_;
  // The marker shown at the origin of a middle-button roll (created on first use).
  QWidget* rollMarker_ = nullptr;
  bool rolling_ = false;
  void ShowRollMarker(const QPoint& globalOrigin);
  void SetRollCursor(int direction);
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  std::map<int, QTimer*> timers_;
  int lastTimer_ = 0;
  // The focus is in the host or one of its children (FocusEntered(true) was reported).
  bool entered_ = false;
  // The override cursor we set (0: none).
  int globalCursor_ = 0;
  QPointer<TQtGridHintWindow> hint_;
  // Screen position of the pointer at its last move over the grid (or its hint).
  QPoint lastPointer_;
};

}  // namespace yl::platform
