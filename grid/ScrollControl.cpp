/*
 * Implements the scroll control. Each bar reports a move through ScrollBarShift, which moves the
 * window band, and through its OnScroll lambda, which calls Scrolled. The window's scroll requests
 * go through ScrollMessage and become a clamped bar position. A middle-button roll drives the
 * vertical bar from a host timer. The bars, the scroll rects and the roll timer all use the same
 * host pointer, so SetScrollHost ends any roll before it swaps that pointer.
 */
#include "grid/ScrollControl.h"

#include <algorithm>
#include <cstdlib>

namespace yl {

using platform::TGridScrollBarKind;

// The bars start without a host. SetScrollHost at the end gives them the host, so the bars and the
// control always share one window.
TNxCustomScrollControl::TNxCustomScrollControl(platform::TGridHost* host)
    : fScrollHost(nullptr),
      fHorzScrollBar(TGridScrollBarKind::Horizontal, this, nullptr),
      fVertScrollBar(TGridScrollBarKind::Vertical, this, nullptr) {
  fHorzScrollBar.OnScroll = [this](TNxCustomScrollBar*, int p) { Scrolled(TGridScrollBarKind::Horizontal, p); };
  fVertScrollBar.OnScroll = [this](TNxCustomScrollBar*, int p) { Scrolled(TGridScrollBarKind::Vertical, p); };
  SetScrollHost(host);
}

void TNxCustomScrollControl::SetScrollHost(platform::TGridHost* host) {
  RollEnd();  // its timer runs on the old window
  fScrollHost = host;
  fHorzScrollBar.SetHost(host);
  fVertScrollBar.SetHost(host);
  // Without a host the steps stay as the bars have them. The vertical small change is never set
  // here.
  if (!host) return;
  fHorzScrollBar.SetSmallChange(kInitialHorzSmallChange);
  fHorzScrollBar.SetLargeChange(kInitialLargeChange);
  fVertScrollBar.SetLargeChange(kInitialLargeChange);
}

void TNxCustomScrollControl::SetScrollBars(TScrollBars v) {
  fScrollBars = v;
  fHorzScrollBar.Allowed = v.Contains(sbHorizontal);
  fVertScrollBar.Allowed = v.Contains(sbVertical);
  // Allowing or refusing a bar changes the ranges, so both are refreshed at once.
  UpdateScrollRanges();
}

void TNxCustomScrollControl::UpdateScrollRects() {
  // The rects are recomputed before each band move, so the current client size is used. Without a
  // host they are empty, but ScrollBand is not reached then either.
  const platform::TGridRect client = fScrollHost ? fScrollHost->ClientRect() : platform::TGridRect{};
  fHorzScrollRect = fVertScrollRect = client;
}

void TNxCustomScrollControl::ScrollBarShift(TNxCustomScrollBar& bar, int from, int to) {
  const bool vertical = bar.Kind() == TGridScrollBarKind::Vertical;
  // Example: the vertical bar goes from 30 to 40 with the default shift, giving 30 - 40 = -10, so
  // the contents move 10 pixels up.
  const int shift = vertical ? VertScrollShift(from, to) : HorzScrollShift(from, to);
  UpdateScrollRects();
  if (fScrollHost && shift != 0) {
    if (vertical)
      fScrollHost->ScrollBand(0, shift, fVertScrollRect);
    else
      fScrollHost->ScrollBand(shift, 0, fHorzScrollRect);
  }
  // Runs even when the shift was zero or there is no host.
  ScrollShifted(bar.Kind());
}

void TNxCustomScrollControl::ScrollMessage(TGridScrollBarKind kind, int code) {
  TNxScrollBar& bar = ScrollBarOf(kind);
  // Read before the control refreshes its range, which pushes the bar and would move a dragged
  // thumb back.
  const int track = fScrollHost ? fScrollHost->ScrollBarTrackPosition(kind) : bar.Position();
  BeforeScrollMessage(kind);
  // Codes 0 to 7 move the bar. scEndScroll (8), or any other code, keeps the position but still
  // runs both hooks and Scrolled.
  const bool moves = code >= scLineUp && code <= scBottom;
  if (moves) {
    int target = bar.Position();
    switch (code) {
      case scLineUp: target -= bar.SmallChange(); break;
      case scLineDown: target += bar.SmallChange(); break;
      case scPageUp: target -= bar.LargeChange(); break;
      case scPageDown: target += bar.LargeChange(); break;
      case scPosition:
      case scTrack: target = track; break;
      case scTop: target = 0; break;
      // Inside the moving range, only scBottom gets here.
      default: target = bar.Max(); break;
    }
    // Codes pair up into kinds: 0 and 1 give 1 (line), 2 and 3 give 2 (page), 4 and 5 give 3
    // (thumb), 6 and 7 give 4 (top or bottom).
    bar.SetLastScrollKind(code / 2 + 1);
    // Example: Max 100 and PageSize 20 allow at most 81, so scBottom's target of 100 becomes 81.
    // If the page is larger than Max (10 against 20), this gives -9, which the next line raises to
    // 0.
    if (target > bar.Max() - bar.PageSize()) target = bar.Max() - bar.PageSize() + 1;
    if (target < 0) target = 0;
    bar.SetPosition(target);
  }
  AfterScrollMessage(kind);
  // Fires even when nothing moved.
  Scrolled(kind, bar.Position());
}

// ---- roll scrolling

TNxCustomScrollControl::~TNxCustomScrollControl() { RollEnd(); }

// Example: dy -5 gives 0 and -6 gives -1; dy 5 gives 0 and 6 gives 1.
int TNxCustomScrollControl::RollDirectionOf(int dy) {
  if (dy < -kRollDeadAbove) return -1;
  if (dy >= kRollDeadBelow) return 1;
  return 0;
}

void TNxCustomScrollControl::StartRollTimer(int interval) {
  if (!fScrollHost) return;
  if (fRollTimer != 0) fScrollHost->StopTimer(fRollTimer);
  fRollInterval = interval;
  // Any running timer was stopped first, so at most one roll timer exists.
  fRollTimer = fScrollHost->StartTimer(interval, [this] { RollTick(); });
}

bool TNxCustomScrollControl::RollStart(int, int y) {
  if (!fRollEnabled || !fScrollHost) return false;
  fRolling = true;
  // The direction stays 0 until the first RollMove. The first tick comes after 1 ms, and RollTick
  // then sets the real interval.
  fRollOriginY = fRollPointerY = y;
  fRollDirection = 0;
  StartRollTimer(kRollFirstInterval);
  return true;
}

int TNxCustomScrollControl::RollMove(int, int y) {
  if (!fRolling) return 0;
  fRollPointerY = y;
  fRollDirection = RollDirectionOf(y - fRollOriginY);
  return fRollDirection;
}

void TNxCustomScrollControl::RollTick() {
  if (!fRolling) return;
  const int dy = fRollPointerY - fRollOriginY;
  // Example: dy 0 gives 100 ms, dy 30 gives 70 ms, and dy 150 or more gives 1 ms. The timer is
  // restarted only when the interval changes.
  const int interval = std::max(1, kRollSlowest - std::abs(dy));
  if (interval != fRollInterval) StartRollTimer(interval);
  const int direction = RollDirectionOf(dy);
  if (direction < 0) fVertScrollBar.LineUp();
  if (direction > 0) fVertScrollBar.LineDown();
}

void TNxCustomScrollControl::RollEnd() {
  // With no roll in progress this does nothing, so the destructor and SetScrollHost may call it at
  // any time.
  if (!fRolling) return;
  fRolling = false;
  fRollDirection = 0;
  // Stops the timer on the window that started it, because SetScrollHost ends the roll before it
  // swaps the host.
  if (fScrollHost && fRollTimer != 0) fScrollHost->StopTimer(fRollTimer);
  fRollTimer = 0;
  fRollInterval = 0;
}

}  // namespace yl
