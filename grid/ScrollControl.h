#pragma once
// A control whose window scrolls: two scroll-bar models mirrored into the window's standard bars,
// the scroll requests of the window turned into bar positions, and the window contents moved by
// the pixel shift the control computes for each position change. The grid is built on it; the
// control supplies the ranges, the shifts and the areas a scroll moves.
#include "grid/GridOptions.h"
#include "grid/GridScrollBar.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

// Scroll request codes of the window's scroll bars.
enum TScrollCode : int {
  scLineUp = 0, scLineDown = 1, scPageUp = 2, scPageDown = 3, scPosition = 4, scTrack = 5, scTop = 6,
  scBottom = 7, scEndScroll = 8
};
// The kind of the last scroll request: 1 line, 2 page, 3 thumb, 4 top/bottom (0: none yet).
enum TScrollKind : int { skNone = 0, skLine = 1, skPage = 2, skThumb = 3, skTopBottom = 4 };

class TNxCustomScrollControl : public TNxScrollBarOwner {
public:
  // Steps the bars take once the window exists (the range updates overwrite them).
  static constexpr int kInitialHorzSmallChange = 5;
  static constexpr int kInitialLargeChange = 10;

  explicit TNxCustomScrollControl(platform::TGridHost* host);
  ~TNxCustomScrollControl() override;
  TNxCustomScrollControl(const TNxCustomScrollControl&) = delete;
  TNxCustomScrollControl& operator=(const TNxCustomScrollControl&) = delete;

  TNxScrollBar& HorzScrollBar() { return fHorzScrollBar; }
  const TNxScrollBar& HorzScrollBar() const { return fHorzScrollBar; }
  TNxScrollBar& VertScrollBar() { return fVertScrollBar; }
  const TNxScrollBar& VertScrollBar() const { return fVertScrollBar; }
  TNxScrollBar& ScrollBarOf(platform::TGridScrollBarKind kind) {
    return kind == platform::TGridScrollBarKind::Vertical ? fVertScrollBar : fHorzScrollBar;
  }

  // Which bars the window may show.
  TScrollBars ScrollBars() const { return fScrollBars; }
  void SetScrollBars(TScrollBars v);
  bool MouseWheelEnabled() const { return fMouseWheelEnabled; }
  void SetMouseWheelEnabled(bool v) { fMouseWheelEnabled = v; }

  // The client areas a horizontal and a vertical scroll move; recomputed before every scroll and
  // at every paint.
  const platform::TGridRect& HorzScrollRect() const { return fHorzScrollRect; }
  const platform::TGridRect& VertScrollRect() const { return fVertScrollRect; }
  virtual void UpdateScrollRects();

  // The window's scroll request of a bar: the code gives the target (line, page, thumb, top or
  // bottom; end of scroll keeps the position), kept inside 0 .. max - page + 1; the bar moves
  // there and the scroll event fires once more with the position.
  void ScrollMessage(platform::TGridScrollBarKind kind, int code);

  // ---- middle-button roll scrolling: the button went down at a client point (false: rolling is
  // off or there is no window), the pointer moved (answer: -1 up, 0 resting, 1 down), the button
  // came up. While rolling, a timer scrolls one line per tick, faster the farther the pointer is.
  static constexpr int kRollFirstInterval = 1;  // ms
  static constexpr int kRollSlowest = 100;      // ms between rows when the pointer rests at the origin
  static constexpr int kRollDeadAbove = 5;      // up only when more than this above the origin
  static constexpr int kRollDeadBelow = 6;      // down from this far below the origin
  bool RollEnabled() const { return fRollEnabled; }
  void SetRollEnabled(bool v) { fRollEnabled = v; }
  bool Rolling() const { return fRolling; }
  // -1 up, 0 none, 1 down.
  int RollDirection() const { return fRollDirection; }
  bool RollStart(int x, int y);
  int RollMove(int x, int y);
  void RollEnd();

  // ---- TNxScrollBarOwner
  void ScrollBarShift(TNxCustomScrollBar& bar, int from, int to) override;
  void ScrollBarRequest(TNxCustomScrollBar& bar, int code) override { ScrollMessage(bar.Kind(), code); }
  bool ScrollBarOwnerEnabled() const override { return ScrollControlEnabled(); }

protected:
  platform::TGridHost* ScrollHost() const { return fScrollHost; }
  // A new window (or none): the bars mirror into it from now on and are pushed at once.
  void SetScrollHost(platform::TGridHost* host);

  // Pixels the contents move when a bar goes from `from` to `to` (negative: up or left). The
  // default counts the positions as pixels.
  virtual int HorzScrollShift(int from, int to) { return from - to; }
  virtual int VertScrollShift(int from, int to) { return from - to; }
  // After the contents moved for a bar (the control re-runs its range update, for instance).
  virtual void ScrollShifted(platform::TGridScrollBarKind kind) {}
  // Before a scroll request is turned into a target (closing an editor, refreshing the range).
  virtual void BeforeScrollMessage(platform::TGridScrollBarKind kind) {}
  virtual void AfterScrollMessage(platform::TGridScrollBarKind kind) {}
  // The scroll event of a bar (fired by the bar after a move, and again by ScrollMessage).
  virtual void Scrolled(platform::TGridScrollBarKind kind, int position) {}
  // The ranges of both bars are stale (bars allowed or refused, a new window).
  virtual void UpdateScrollRanges() {}
  virtual bool ScrollControlEnabled() const { return true; }

  platform::TGridRect fHorzScrollRect{};
  platform::TGridRect fVertScrollRect{};

private:
  platform::TGridHost* fScrollHost;
  TNxScrollBar fHorzScrollBar;
  TNxScrollBar fVertScrollBar;
  TScrollBars fScrollBars{sbHorizontal, sbVertical};
  bool fMouseWheelEnabled = true;

  void RollTick();
  static int RollDirectionOf(int dy);
  void StartRollTimer(int interval);
  bool fRollEnabled = true;
  bool fRolling = false;
  int fRollOriginY = 0;
  int fRollPointerY = 0;
  int fRollDirection = 0;
  int fRollTimer = 0;
  int fRollInterval = 0;
};

// The scrollable control as components use it.
class TNxScrollControl : public TNxCustomScrollControl {
public:
  using TNxCustomScrollControl::TNxCustomScrollControl;
};

}  // namespace yl
