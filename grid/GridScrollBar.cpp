/*
 * Implements the model's setters and steps. Each setter normalises its value and ends in Push,
 * which TNxScrollBar mirrors to the host. SetPosition also lets the owner shift the view and fires
 * OnScroll. The line and page steps only post a request code (0 to 3) to the owner.
 */
#include "grid/GridScrollBar.h"

#include <algorithm>

namespace yl {

void TNxCustomScrollBar::SetAutoHide(bool v) {
  fAutoHide = v;
  UpdateVisibility();
}

void TNxCustomScrollBar::SetEnabled(bool v) {
  fEnabled = v;
  Push();
}

void TNxCustomScrollBar::UpdateVisibility() {
  // Hidden only with auto-hide on and a page covering the range: max 50 and page 60 hide the bar.
  fVisible = !(fPageSize >= fMax && fAutoHide);
  Push();
}

void TNxCustomScrollBar::SetMax(int v) {
  fMax = std::max(0, v);
  if (fPosition > fMax) fPosition = fMax;
  UpdateVisibility();
}

void TNxCustomScrollBar::SetPageSize(int v) {
  if (v == fPageSize) return;
  fPageSize = std::max(v, fMinPageSize);
  UpdateVisibility();
}

void TNxCustomScrollBar::Assign(int max, int page, int position) {
  fMax = std::max(0, max);
  fPageSize = std::max(page, fMinPageSize);
  fPosition = std::max(0, position);
  UpdateVisibility();
}

void TNxCustomScrollBar::SetPosition(int v) {
  fOldPosition = fPosition;
  const int old = fPosition;
  // The inner max keeps the upper bound at least fMin, as std::clamp requires.
  fPosition = std::max(0, std::clamp(v, fMin, std::max(fMin, fMax)));
  Push();
  // With updates held the bar is still pushed, but the owner is not shifted and OnScroll stays
  // silent.
  if (fUpdateCounter > 0) return;
  if (!fManualScroll && fOwner && old != fPosition) fOwner->ScrollBarShift(*this, old, fPosition);
  if (OnScroll) OnScroll(this, fPosition);
}

void TNxCustomScrollBar::LineUp() {
  if (fMax < 1 || fPosition <= 0 || !fOwner) return;
  fOwner->ScrollBarRequest(*this, 0);
}

void TNxCustomScrollBar::LineDown() {
  if (fMax < 1 || !fOwner) return;
  fOwner->ScrollBarRequest(*this, 1);
}

void TNxCustomScrollBar::PageUp() {
  if (fMax < 1 || !fOwner) return;
  fOwner->ScrollBarRequest(*this, 2);
}

void TNxCustomScrollBar::PageDown() {
  if (fMax < 1 || !fOwner) return;
  fOwner->ScrollBarRequest(*this, 3);
}

void TNxScrollBar::Push() {
  // A push that starts while one runs (the window answering with a scroll) does nothing.
  if (!fHost || fPushing) return;
  fPushing = true;
  fHost->SetScrollBar(fKind, {fMin, fMax, fPageSize, fPosition});
  fHost->ShowScrollBar(fKind, fVisible && Allowed);
  fPushing = false;
}

}  // namespace yl
