#include "grid/ScrollControl.h"

namespace yl {

using platform::TGridScrollBarKind;

TNxCustomScrollControl::TNxCustomScrollControl(platform::TGridHost* host)
    : fScrollHost(nullptr),
      fHorzScrollBar(TGridScrollBarKind::Horizontal, this, nullptr),
      fVertScrollBar(TGridScrollBarKind::Vertical, this, nullptr) {
  fHorzScrollBar.OnScroll = [this](TNxCustomScrollBar*, int p) { Scrolled(TGridScrollBarKind::Horizontal, p); };
  fVertScrollBar.OnScroll = [this](TNxCustomScrollBar*, int p) { Scrolled(TGridScrollBarKind::Vertical, p); };
  SetScrollHost(host);
}

void TNxCustomScrollControl::SetScrollHost(platform::TGridHost* host) {
  fScrollHost = host;
  fHorzScrollBar.SetHost(host);
  fVertScrollBar.SetHost(host);
  if (!host) return;
  fHorzScrollBar.SetSmallChange(kInitialHorzSmallChange);
  fHorzScrollBar.SetLargeChange(kInitialLargeChange);
  fVertScrollBar.SetLargeChange(kInitialLargeChange);
}

void TNxCustomScrollControl::SetScrollBars(TScrollBars v) {
  fScrollBars = v;
  fHorzScrollBar.Allowed = v.Contains(sbHorizontal);
  fVertScrollBar.Allowed = v.Contains(sbVertical);
  UpdateScrollRanges();
}

void TNxCustomScrollControl::UpdateScrollRects() {
  const platform::TGridRect client = fScrollHost ? fScrollHost->ClientRect() : platform::TGridRect{};
  fHorzScrollRect = fVertScrollRect = client;
}

void TNxCustomScrollControl::ScrollBarShift(TNxCustomScrollBar& bar, int from, int to) {
  const bool vertical = bar.Kind() == TGridScrollBarKind::Vertical;
  const int shift = vertical ? VertScrollShift(from, to) : HorzScrollShift(from, to);
  UpdateScrollRects();
  if (fScrollHost && shift != 0) {
    if (vertical)
      fScrollHost->ScrollBand(0, shift, fVertScrollRect);
    else
      fScrollHost->ScrollBand(shift, 0, fHorzScrollRect);
  }
  ScrollShifted(bar.Kind());
}

void TNxCustomScrollControl::ScrollMessage(TGridScrollBarKind kind, int code) {
  TNxScrollBar& bar = ScrollBarOf(kind);
  // Read before the control refreshes its range, which pushes the bar and would move a dragged
  // thumb back.
  const int track = fScrollHost ? fScrollHost->ScrollBarTrackPosition(kind) : bar.Position();
  BeforeScrollMessage(kind);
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
      default: target = bar.Max(); break;
    }
    bar.SetLastScrollKind(code / 2 + 1);
    if (target > bar.Max() - bar.PageSize()) target = bar.Max() - bar.PageSize() + 1;
    if (target < 0) target = 0;
    bar.SetPosition(target);
  }
  AfterScrollMessage(kind);
  Scrolled(kind, bar.Position());
}

}  // namespace yl
