// Where the grid's parts lie in the client area, and the repaint and scroll requests built on that.
#include <algorithm>
#include <climits>

#include "grid/GridControl.h"
#include "grid/GridView.h"

namespace yl {
namespace {
constexpr int kStaticEdgeWidth = 1;  // bsSingle: one pixel on each side
}

// Without a host the client area is the control's size less the border on each side; with bsSingle
// a 200 by 100 control gives {0, 0, 198, 98}.
platform::TGridRect TNxCustomGridControl::ClientRect() const {
  if (fHost) return fHost->ClientRect();
  const int edge = fBorderStyle == bsSingle ? kStaticEdgeWidth : 0;
  return {0, 0, fWidth - 2 * edge, fHeight - 2 * edge};
}

// The body band lies between the header (plus the input line) and the footer. Slides ignore the
// input line and the footer and run to the client bottom.
void TNxCustomGridControl::BodyExtent(int& top, int& bottom) const {
  const platform::TGridRect client = ClientRect();
  const int headerBottom = fOptions.Contains(goHeader) ? fHeaderSize : 0;
  if (fGridStyle == gsSlides) {
    top = headerBottom;
    bottom = client.Bottom;
    return;
  }
  top = headerBottom + (fOptions.Contains(goInput) ? fInputSize + kInputLineExtra + fLines.HorizontalLine : 0);
  bottom = fOptions.Contains(goFooter) ? client.Bottom - fFooterSize - kFooterExtra - fLines.HorizontalLine
                                       : client.Bottom;
}

platform::TGridRect TNxCustomGridControl::BodyRect() const {
  int top, bottom;
  BodyExtent(top, bottom);
  // Slides take the whole client width from 0. Report rows start after the indicator and end where
  // the scrolled visible columns end, but never past the client's right edge.
  if (fGridStyle == gsSlides) return {0, top, ClientRect().Right, bottom};
  const int left = IndicatorWidth();
  const int right = std::min(left + fColumns->VisibleWidth() - HorzPosition(), ClientRect().Right);
  return {left, top, right, bottom};
}

platform::TGridRect TNxCustomGridControl::HeaderRect() const {
  const int left = IndicatorWidth();
  return {left, 0, left + fColumns->VisibleWidth() - HorzPosition(), fHeaderSize};
}

platform::TGridRect TNxCustomGridControl::FooterRect() const {
  const platform::TGridRect client = ClientRect();
  const int left = IndicatorWidth();
  // The footer's top matches the body bottom that BodyExtent computes when goFooter is set, so the
  // two bands meet without overlap.
  return {left, client.Bottom - fFooterSize - kFooterExtra - fLines.HorizontalLine,
          left + fColumns->VisibleWidth() - HorzPosition(), client.Bottom};
}

platform::TGridRect TNxCustomGridControl::InputRect() const {
  const int left = IndicatorWidth();
  // The input line sits right under the header (or at 0 without one). Its bottom equals the report
  // body's top when goInput is set.
  const int top = fOptions.Contains(goHeader) ? fHeaderSize : 0;
  return {left, top, left + fColumns->VisibleWidth() - HorzPosition(),
          top + fInputSize + kInputLineExtra + fLines.HorizontalLine};
}

platform::TGridRect TNxCustomGridControl::IndicatorRect() const {
  return {0, 0, kIndicatorWidth, ClientRect().Bottom};
}

// Rows are walked only as far as the body reaches, so asking for a row far below the view costs
// no more than a screenful.
int TNxCustomGridControl::RowTop(int row) {
  // A row at or above fTopRow returns the body top plus the lead. Rows past RowTotal count at
  // fRowSize, so a position below the last row can still be placed. Hidden rows add nothing. Once
  // the walk passes the body bottom it stops, so callers compare the result against the body
  // bottom and never read it as an exact place.
  const platform::TGridRect body = BodyRect();
  const int total = RowTotal();
  if (fGridStyle == gsSlides) {
    int top = body.Top;
    for (int r = fTopRow; r < row && top <= body.Bottom; ++r)
      if (r >= total || RowShown(r)) top += fSlideSize + fLines.RowGap;
    return top;
  }
  int top = body.Top + fLines.Horizontal3D;
  for (int r = fTopRow; r < row && top <= body.Bottom; ++r) {
    const int height = r >= total ? fRowSize : (RowShown(r) ? RowHeight(r) : 0);
    if (height > 0) top += height + fLines.RowGap;
  }
  return top;
}

platform::TGridRect TNxCustomGridControl::RowRect(int row) {
  const int top = RowTop(row);
  // The height here excludes the bottom grid line, which the rectangle then adds. The rectangle
  // starts at 0, so it also covers the indicator column.
  const int height = fGridStyle == gsSlides ? fSlideSize : (row < RowTotal() ? RowHeight(row) : fRowSize);
  return {0, top, BodyRect().Right, top + height + fLines.HorizontalLine};
}

platform::TGridRect TNxCustomGridControl::CellRect(int column, int row) {
  const TNxCustomColumn* c = fColumns->Item(column);
  const int top = RowTop(row);
  const int height = row < RowTotal() ? RowHeight(row) : fRowSize;
  // Fixed columns keep their place while the rest shift left by the horizontal position. The
  // rectangle leaves out the grid lines, which EditorRect and InvalidateCell adjust for.
  const bool fixed = c->Position() < FixedCols();
  const int left = c->Left() - (fixed ? 0 : HorzPosition());
  return {left, top, left + c->Width(), top + height};
}

// Counts the shown rows from TopRow whose height plus gap fits whole within the body. With a body
// 100 high and rows of 20 plus a gap of 1, the fifth row brings the sum to 105, so the count is 4.
// The result is cached only when the body filled up; with OnMeasuringRowHeight set it is never
// cached.
int TNxCustomGridControl::RowsThatFit() {
  const TRowWalkKey key = RowWalkKey();
  const bool cacheable = !OnMeasuringRowHeight;
  if (cacheable && fFitRows.Valid && fFitRows.Key == key) return fFitRows.Row;
  const int height = key.BodyBottom - key.BodyTop;
  int sum = 0, count = 0;
  for (int r = fTopRow; r < RowTotal(); ++r) {
    if (!RowShown(r)) continue;
    sum += (fGridStyle == gsSlides ? fSlideSize : RowHeight(r)) + fLines.RowGap;
    if (sum > height) {
      // The body is full: rows appended later cannot change the count.
      if (cacheable) fFitRows = {true, key, count};
      break;
    }
    ++count;
  }
  return count;
}

// Both row-walk caches are valid only for an equal key. Row heights reach the key only through
// RowsVersion, so a height change that leaves RowsVersion the same would keep a stale cached row.
TNxCustomGridControl::TRowWalkKey TNxCustomGridControl::RowWalkKey() const {
  TRowWalkKey key;
  BodyExtent(key.BodyTop, key.BodyBottom);
  key.Version = RowsVersion();
  key.TopRow = fTopRow;
  key.Lead = fGridStyle == gsSlides ? 0 : fLines.Horizontal3D;
  key.Gap = fLines.RowGap;
  key.SlideSize = fSlideSize;
  key.Style = fGridStyle;
  return key;
}

int TNxCustomGridControl::ViewEndRow() {
  const TRowWalkKey key = RowWalkKey();
  // A height handler may answer differently at any time: nothing can be remembered then.
  const bool cacheable = !OnMeasuringRowHeight;
  if (cacheable && fViewEnd.Valid && fViewEnd.Key == key) return fViewEnd.Row;
  // Answers the first row whose top is at or past the body bottom, which is the first row that
  // cannot be seen. INT_MAX means the rows ended first; that answer is not cached, because
  // appended rows would land in view.
  int top = key.BodyTop + key.Lead;
  for (int r = fTopRow; r < RowTotal(); ++r) {
    if (top >= key.BodyBottom) {
      if (cacheable) fViewEnd = {true, key, r};
      return r;
    }
    if (RowShown(r)) top += (fGridStyle == gsSlides ? fSlideSize : RowHeight(r)) + fLines.RowGap;
  }
  return INT_MAX;
}

int TNxCustomGridControl::LastFullyVisibleRow() {
  const platform::TGridRect body = BodyRect();
  // The walk starts at body.Top without the Horizontal3D lead. fTopRow is answered even when it
  // does not fit whole.
  int bottom = body.Top;
  int last = fTopRow;
  for (int r = fTopRow; r < RowTotal(); ++r) {
    if (!RowShown(r)) continue;
    bottom += (fGridStyle == gsSlides ? fSlideSize : RowHeight(r)) + fLines.RowGap;
    if (bottom > body.Bottom) break;
    last = r;
  }
  return last;
}

// The vertical scroll bar counts in shown rows, and this gives the position that belongs to a top
// row.
int TNxCustomGridControl::ShownRowsBefore(int row) {
  int count = 0;
  for (int r = 0; r < row && r < RowTotal(); ++r)
    if (RowShown(r)) ++count;
  return count;
}

// ---- repaint requests

void TNxCustomGridControl::InvalidateCell(int column, int row) {
  // Cheap index checks come before the row walk. Rows above TopRow or at or after ViewEndRow are
  // off screen and need no repaint.
  if (!fHost || !fColumns->ValidIndex(column) || row < 0 || row >= RowTotal() || row < fTopRow) return;
  if (row >= ViewEndRow()) return;
  if (!RowShown(row) || !fColumns->Item(column)->Visible()) return;
  const platform::TGridRect body = BodyRect();
  platform::TGridRect r = CellRect(column, row);
  if (r.Top >= body.Bottom) return;
  // The rectangle grows by the grid lines around the cell, so the 3D edge and the separator lines
  // are repainted with it.
  r.Left -= fLines.Vertical3D;
  r.Top -= fLines.Horizontal3D;
  r.Right += fLines.VerticalLine;
  r.Bottom += fLines.HorizontalLine;
  fHost->InvalidateRect(r);
}

void TNxCustomGridControl::InvalidateRow(int row) {
  if (!fHost || row < 0 || row >= RowTotal() || row < fTopRow || row >= ViewEndRow() || !RowShown(row)) return;
  const platform::TGridRect body = BodyRect();
  const platform::TGridRect r = RowRect(row);
  if (r.Top >= body.Bottom) return;
  fHost->InvalidateRect(r);
}

void TNxCustomGridControl::InvalidateIndicatorCell(int row) {
  if (!fHost || !fOptions.Contains(goIndicator) || row < 0 || row < fTopRow) return;
  // Rows past RowTotal skip the ViewEndRow test. They are placed at fRowSize and dropped only when
  // they start below the body.
  if (row < RowTotal() && row >= ViewEndRow()) return;
  const platform::TGridRect body = BodyRect();
  const int top = RowTop(row);
  if (top >= body.Bottom) return;
  const int height = row < RowTotal() ? RowHeight(row) : fRowSize;
  fHost->InvalidateRect({0, top - fLines.Horizontal3D, kIndicatorWidth, top + height + fLines.HorizontalLine});
}

void TNxCustomGridControl::InvalidateBody() {
  if (fHost) fHost->InvalidateRect(BodyRect());
}

// ---- scroll bars

int TNxCustomGridControl::HorzPositionLimit() const {
  // max - (width + 1) + 1 reduces to content width minus client width. With 500 of columns, a
  // 12-wide indicator and a client 300 wide, the limit is 212.
  const int max = fColumns->VisibleWidth() + IndicatorWidth();
  const int page = ClientRect().Width() + 1;
  return std::max(0, max - page + 1);
}

void TNxCustomGridControl::UpdateHorzScrollBar() {
  if (!fHost) return;
  TNxScrollBar& bar = HorzScrollBar();
  bar.Allowed = ScrollBars().Contains(sbHorizontal);
  if (fGridStyle == gsSlides) {
    // Slides never scroll sideways: the bar stays hidden whatever the range.
    bar.Allowed = false;
    bar.Assign(bar.Max(), bar.PageSize(), 0);
    return;
  }
  const int max = fColumns->VisibleWidth() + IndicatorWidth();
  const int page = ClientRect().Width() + 1;
  bar.SetSmallChange(kHorzSmallChange);
  bar.SetLargeChange(std::max(1, page - kHorzLargeChangeMargin));
  // Clamping keeps the position within range after the columns shrink or the client widens.
  bar.Assign(max, page, std::clamp(HorzPosition(), 0, HorzPositionLimit()));
}

void TNxCustomGridControl::UpdateVertScrollBar() {
  if (!fHost) return;
  TNxScrollBar& bar = VertScrollBar();
  bar.Allowed = ScrollBars().Contains(sbVertical);
  // A single-row grid gets no range. The maximum is 0 when every shown row fits. With 50 shown
  // rows and 10 that fit, max is 50 and the page is 11.
  const int shown = RowTotal() == 1 ? 0 : ShownRowTotal();
  const int fit = RowsThatFit();
  const int max = fit < shown ? shown : 0;
  const int page = fit + 1;
  bar.SetSmallChange(kVertSmallChange);
  bar.SetLargeChange(page);
  // When everything nearly fits, the position is taken from TopRow and not from the bar.
  bar.Assign(max, page, fit + 1 >= shown ? ShownRowsBefore(fTopRow) : VertPosition());
}

void TNxCustomGridControl::UpdateScrollRanges() {
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
}

void TNxCustomGridControl::UpdateScrollRects() {
  const platform::TGridRect client = ClientRect();
  int top, bottom;
  BodyExtent(top, bottom);
  // Horizontal scrolling moves everything right of the fixed columns and the indicator; vertical
  // scrolling only the body band.
  fHorzScrollRect = fGridStyle == gsSlides
                        ? client
                        : platform::TGridRect{fColumns->FixedWidth() + IndicatorWidth(), 0, client.Right, client.Bottom};
  fVertScrollRect = {0, top, client.Right, bottom};
}

void TNxCustomGridControl::SetHorzPosition(int position) {
  // Equal positions after clamping do nothing, so repeated requests at the edge cause no scroll.
  const int target = std::clamp(position, 0, HorzPositionLimit());
  if (target == HorzPosition()) return;
  HorzScrollBar().SetPosition(target);
}

// Content moves opposite to the position: going from 0 to 40 shifts it by -40 pixels.
int TNxCustomGridControl::HorzScrollShift(int from, int to) { return from - to; }

// Walks rows from TopRow: every shown row passed moves the body by its height and lines; hidden
// rows are skipped without counting. The position ends at the rows actually passed.
int TNxCustomGridControl::VertScrollShift(int from, int to) {
  const auto step = [&](int r) {
    return (fGridStyle == gsSlides ? fSlideSize : RowHeight(r)) + fLines.Horizontal3D + fLines.HorizontalLine;
  };
  int shift = 0;
  int moved = 0;
  if (to > from) {
    int r = fTopRow;
    // Forward scrolling stops before the last row, so that row is the furthest top. A step counts
    // the 3D and separator lines, not RowGap. Example: TopRow 10, three rows forward, row 11
    // hidden: rows 10, 12 and 13 are passed and TopRow becomes 14.
    while (moved < to - from && r < RowTotal() - 1) {
      if (RowShown(r)) {
        shift -= step(r);
        ++moved;
      }
      ++r;
    }
    fTopRow = r;
  } else {
    while (moved < from - to && fTopRow > 0) {
      --fTopRow;
      if (RowShown(fTopRow)) {
        shift += step(fTopRow);
        ++moved;
      }
    }
  }
  // The stored position reflects the rows actually passed, so a request past the rows ends short.
  VertScrollBar().SetPositionValue(to > from ? from + moved : from - moved);
  return shift;
}

void TNxCustomGridControl::ScrollShifted(platform::TGridScrollBarKind kind) {
  if (kind == platform::TGridScrollBarKind::Vertical) {
    UpdateVertScrollBar();
    // The dots of the XOR focus frame follow the screen's checker pattern; moved by an odd number
    // of pixels they are out of step with a frame drawn there afresh, so the current cell is drawn
    // again at its new place.
    if (!AppearanceOptions().Contains(aoAlphaBlendedSelection)) fView->RepaintCurrent();
  } else {
    UpdateHorzScrollBar();
  }
}

void TNxCustomGridControl::Scrolled(platform::TGridScrollBarKind kind, int position) {
  if (kind == platform::TGridScrollBarKind::Vertical) {
    // Only the callback matching the bar kind fires, with the bar's new position.
    if (OnVerticalScroll) OnVerticalScroll(this, position);
  } else if (OnHorizontalScroll) {
    OnHorizontalScroll(this, position);
  }
}

void TNxCustomGridControl::SetVertPosition(int position) {
  // Any negative request counts as 0, so a grid already at the top ignores it. The value itself is
  // passed on unclamped.
  if (std::max(0, position) == VertPosition()) return;
  VertScrollBar().SetPosition(position);
}

void TNxCustomGridControl::ScrollRowIntoView(int row) {
  if (row < 0 || row >= RowTotal()) return;
  // Scrolls up by the number of shown rows from the target row up to TopRow, which makes the
  // target the new top.
  if (row < fTopRow) {
    int count = 0;
    for (int r = row; r < fTopRow; ++r)
      if (RowShown(r)) ++count;
    SetVertPosition(VertPosition() - count);
    return;
  }
  // Scrolls down the least that shows the row whole. With a body 100 high and rows of 30 with
  // their gap, target 20 takes rows 19 and 18 (90 used); adding 17 would need 120, so 18 becomes
  // the top. The shown rows before it are then added to the position.
  if (row <= LastFullyVisibleRow()) return;
  // The first top row that shows `row` whole: walk up from it while the rows still fit.
  const int bodyHeight = BodyRect().Height() - fLines.Horizontal3D;
  const auto height = [&](int r) { return (fGridStyle == gsSlides ? fSlideSize : RowHeight(r)) + fLines.RowGap; };
  int newTop = row;
  int used = height(row);
  for (int r = row - 1; r >= fTopRow; --r) {
    if (!RowShown(r)) continue;
    if (used + height(r) > bodyHeight) break;
    used += height(r);
    newTop = r;
  }
  int count = 0;
  for (int r = fTopRow; r < newTop; ++r)
    if (RowShown(r)) ++count;
  SetVertPosition(VertPosition() + count);
}

void TNxCustomGridControl::ScrollColumnIntoView(int column) {
  if (!fColumns->ValidIndex(column)) return;
  const TNxCustomColumn* c = fColumns->Item(column);
  // Fixed columns never scroll, so they are always in view.
  if (c->Position() < FixedCols()) return;
  const platform::TGridRect client = ClientRect();
  const int stripLeft = fColumns->FixedWidth() + IndicatorWidth();
  const int x = c->Left() - HorzPosition();
  // With a strip left of 50, a column at x 300 that is 80 wide and a client right of 350, the
  // delta is 30. A column left of the strip gives a negative delta.
  int delta = 0;
  if (x < stripLeft)
    delta = x - stripLeft;
  else if (x + c->Width() > client.Right)
    delta = x + c->Width() - client.Right;
  if (delta != 0) SetHorzPosition(HorzPosition() + delta);
}

}  // namespace yl
