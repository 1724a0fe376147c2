#pragma once
// The scroll-bar model of a scrollable control: range, page, position and steps, with the rules
// that keep them consistent, and the requests a bar posts to its owner. TNxScrollBar mirrors the
// model into the window's standard scroll bar of its kind through the owner's host.
#include <algorithm>
#include <functional>

#include "platform/ui/api/GridHost.h"

namespace yl {

class TNxCustomScrollBar;

// What a bar needs from the control it scrolls.
class TNxScrollBarOwner {
public:
  virtual ~TNxScrollBarOwner() = default;
  // Moves the view from position `from` to `to` of `bar` (pixels or rows, as the owner counts).
  virtual void ScrollBarShift(TNxCustomScrollBar& bar, int from, int to) = 0;
  // A scroll request of the bar's kind, as if the window's bar had sent it (codes 0-3).
  virtual void ScrollBarRequest(TNxCustomScrollBar& bar, int code) = 0;
  virtual bool ScrollBarOwnerEnabled() const { return true; }
};

class TNxCustomScrollBar {
public:
  static constexpr int kMinPageSize = 10;

  TNxCustomScrollBar(platform::TGridScrollBarKind kind, TNxScrollBarOwner* owner) : fKind(kind), fOwner(owner) {}
  TNxCustomScrollBar(const TNxCustomScrollBar&) = delete;
  TNxCustomScrollBar& operator=(const TNxCustomScrollBar&) = delete;
  virtual ~TNxCustomScrollBar() = default;

  platform::TGridScrollBarKind Kind() const { return fKind; }
  bool AutoHide() const { return fAutoHide; }
  void SetAutoHide(bool v);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return fVisible; }
  int Min() const { return fMin; }
  int Max() const { return fMax; }
  // Negative values become 0; the position follows a max below it.
  void SetMax(int v);
  int PageSize() const { return fPageSize; }
  // An unchanged value is ignored; values below MinPageSize() become MinPageSize().
  void SetPageSize(int v);
  // kMinPageSize unless the owner counts in units where a smaller page is real (rows: a page of
  // three rows raised to ten would leave the last rows of a small view out of the bar's reach).
  int MinPageSize() const { return fMinPageSize; }
  void SetMinPageSize(int v) { fMinPageSize = std::max(1, v); }
  // A range update from the owner in one push: max (at least 0), page (at least MinPageSize())
  // and the position as the owner counts it (at least 0, not clamped to a range the owner may
  // still be changing); the owner is not scrolled and no event fires.
  void Assign(int max, int page, int position);
  // The owner's own bookkeeping of the position (rows appearing above the view); shown at the
  // next push.
  void SetPositionValue(int v) { fPosition = std::max(0, v); }
  int Position() const { return fPosition; }
  int OldPosition() const { return fOldPosition; }
  // Clamps to Min..Max (then to 0 at least), pushes the bar, and unless updates are held or the
  // scrolling is manual, has the owner shift the view; fires OnScroll.
  void SetPosition(int v);
  int SmallChange() const { return fSmallChange; }
  void SetSmallChange(int v) { fSmallChange = v; }
  int LargeChange() const { return fLargeChange; }
  void SetLargeChange(int v) { fLargeChange = v; }
  bool ManualScroll() const { return fManualScroll; }
  void SetManualScroll(bool v) { fManualScroll = v; }
  int LastScrollKind() const { return fLastScrollKind; }
  void SetLastScrollKind(int v) { fLastScrollKind = v; }

  void First() { SetPosition(0); }
  void Last() { SetPosition(fMax - fPageSize + 1); }
  void MoveBy(int delta) { SetPosition(fPosition + delta); }
  // Post the owner a request of that kind; nothing when Max < 1, and line up only above 0.
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  bool AtEnd() const { return fMax < fPosition + fPageSize; }
  bool AtStart() const { return fPosition == 0; }
  void BeginUpdate() { ++fUpdateCounter; }
  void EndUpdate() { --fUpdateCounter; }
  int UpdateCounter() const { return fUpdateCounter; }

  std::function<void(TNxCustomScrollBar* Sender, int Position)> OnScroll;

protected:
  // Pushes range, page, position and visibility to the window (nothing in the plain model).
  virtual void Push() {}
  void UpdateVisibility();

  platform::TGridScrollBarKind fKind;
  TNxScrollBarOwner* fOwner;
  bool fAutoHide = true;
  bool fEnabled = true;
  bool fVisible = false;
  int fMin = 0;
  int fMax = 0;
  int fPageSize = 0;
  int fMinPageSize = kMinPageSize;
  int fPosition = 0;
  int fOldPosition = 0;
  int fSmallChange = 1;
  int fLargeChange = 1;
  int fUpdateCounter = 0;
  bool fManualScroll = false;
  int fLastScrollKind = 0;
};

class TNxScrollBar : public TNxCustomScrollBar {
public:
  TNxScrollBar(platform::TGridScrollBarKind kind, TNxScrollBarOwner* owner, platform::TGridHost* host)
      : TNxCustomScrollBar(kind, owner), fHost(host) {}
  void SetHost(platform::TGridHost* host) { fHost = host; }
  // Whether the window may show the bar at all (the control's ScrollBars).
  bool Allowed = true;

protected:
  void Push() override;

private:
  platform::TGridHost* fHost;
  bool fPushing = false;
};

}  // namespace yl
