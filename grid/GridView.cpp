/*
 * Connects a grid control to its platform host. The view registers as the host's paint client and
 * paints through its TGridPainter, then through the pointer's overlay. It turns scroll-bar
 * requests and wheel notches into the grid's scroll messages, and passes mouse, key and focus
 * input on to the grid when it is a TNxCustomGrid. It maps client points to rows, cells and
 * row-resize zones by walking the shown rows from TopRow with the grid's line metrics. Around a
 * horizontal scroll, BeforeScrollMessage and AfterScrollMessage call RepaintCurrent, so the
 * current cell is repainted at its old and new place, and ClientResized invalidates the regions
 * that follow the window's edges.
 */
#include "grid/GridView.h"

#include <algorithm>

#include "grid/Column.h"
#include "grid/CustomGrid.h"
#include "grid/GridPointer.h"

namespace yl {

using platform::TGridRect;
using platform::TGridScrollBarKind;

// Registers at once when the grid already has a host; Attach moves the view to another host later.
TNxGridView::TNxGridView(TNxCustomGridControl& grid) : fGrid(grid), fPainter(grid), fHost(grid.Host()) {
  if (fHost) fHost->SetPaintClient(this);
}

TNxGridView::~TNxGridView() {
  // Ends any roll the grid still has running before the view leaves its host.
  fGrid.RollEnd();
  Detach();
}

// A client that someone else put on the host since stays there.
void TNxGridView::Detach() {
  if (fHost && fHost->PaintClient() == this) fHost->SetPaintClient(nullptr);
}

void TNxGridView::Attach(platform::TGridHost* host) {
  // Attaching to the same host again takes it back when another client replaced the grid.
  if (host == fHost && (!fHost || fHost->PaintClient() == this)) return;
  // Only a different host is left; with the same host, this view registers again in place of the
  // client that replaced it.
  if (host != fHost) Detach();
  fHost = host;
  if (fHost) fHost->SetPaintClient(this);
}

void TNxGridView::PaintGrid(platform::TCanvas& canvas, const TGridRect& dirty) {
  fPainter.Paint(canvas, dirty);
  // Resize guides and the row drop marker go over the painted grid.
  if (TNxCustomGrid* grid = InputGrid()) grid->Pointer().PaintOverlay(canvas, dirty);
}

void TNxGridView::ScrollRequest(TGridScrollBarKind kind, int code) { fGrid.ScrollMessage(kind, code); }

bool TNxGridView::WheelTurned(int notches, bool ctrl) {
  if (!fGrid.MouseWheelEnabled()) return false;
  // Zero notches, or an open editor that is not the input line, swallow the wheel without
  // scrolling; only a disabled wheel returns false, so that the host handles it.
  if (notches == 0 || (fGrid.Editing() && !fGrid.fInputEditing)) return true;
  const TNxScrollBar& v = fGrid.VertScrollBar();
  const TNxScrollBar& h = fGrid.HorzScrollBar();
  const bool report = fGrid.GridStyle() == gsReport;
  // Each notch is one request, and ctrl makes it a page. With notches -3, three scLineDown
  // requests go out. Downward notches fall back to the horizontal bar in report style when the
  // vertical bar is at its end or has no range, and is hidden.
  for (int i = 0; i < std::abs(notches); ++i) {
    if (notches < 0) {  // towards the user: down
      if (v.Max() > 0 && v.Position() < v.Max())
        ScrollRequest(TGridScrollBarKind::Vertical, ctrl ? scPageDown : scLineDown);
      else if (report && h.Max() > 0 && !v.Visible())
        ScrollRequest(TGridScrollBarKind::Horizontal, ctrl ? scPageDown : scLineDown);
    } else {
      // Upward notches check only that the vertical bar has a range, not its position.
      if (v.Max() > 0)
        ScrollRequest(TGridScrollBarKind::Vertical, ctrl ? scPageUp : scLineUp);
      else if (report && h.Max() > 0)
        ScrollRequest(TGridScrollBarKind::Horizontal, ctrl ? scPageUp : scLineUp);
    }
  }
  return true;
}

void TNxGridView::FocusChanged(bool focused) {
  // A report of the same state does nothing: there is no repaint and no grid notification.
  if (fPainter.Focused == focused) return;
  fPainter.Focused = focused;
  if (fGrid.Options().Contains(goSelectFullRow) || fGrid.AppearanceOptions().Contains(aoHideSelection)) {
    // Every marked row changes its look.
    fGrid.InvalidateBody();
  }
  RepaintCurrent();
  if (TNxCustomGrid* grid = InputGrid()) {
    if (focused)
      grid->FocusGained();
    else
      grid->FocusLost();
  }
}

TNxCustomGrid* TNxGridView::InputGrid() { return dynamic_cast<TNxCustomGrid*>(&fGrid); }

void TNxGridView::MouseDown(int button, unsigned shift, int x, int y) {
  if (TNxCustomGrid* grid = InputGrid()) grid->MouseDown(static_cast<TMouseButton>(button), shift, x, y);
}
void TNxGridView::MouseMove(unsigned shift, int x, int y) {
  if (TNxCustomGrid* grid = InputGrid()) grid->MouseMove(shift, x, y);
}
void TNxGridView::MouseUp(int button, unsigned shift, int x, int y) {
  if (TNxCustomGrid* grid = InputGrid()) grid->MouseUp(static_cast<TMouseButton>(button), shift, x, y);
}
bool TNxGridView::KeyDown(int key, unsigned shift) {
  TNxCustomGrid* grid = InputGrid();
  if (grid == nullptr) return false;
  int k = key;
  // The grid gets a local copy of the key; a key cleared to 0 is reported to the host as handled.
  grid->KeyDown(k, shift);
  return k == 0;
}
void TNxGridView::CharInput(char16_t c) {
  if (TNxCustomGrid* grid = InputGrid()) grid->KeyPress(c);
}
unsigned TNxGridView::DialogCode() {
  TNxCustomGrid* grid = InputGrid();
  return grid ? grid->DialogCode() : 0;
}
void TNxGridView::FocusEntered(bool entered, bool byKeyboard) {
  TNxCustomGrid* grid = InputGrid();
  if (grid == nullptr) return;
  // Only keyboard entry calls Entered, while any way of leaving calls Exited.
  if (entered && byKeyboard) grid->Entered();
  if (!entered) grid->Exited();
}
void TNxGridView::MouseEnter() {
  if (TNxCustomGrid* grid = InputGrid()) grid->MouseEntered();
}
void TNxGridView::MouseLeave() {
  if (TNxCustomGrid* grid = InputGrid()) grid->MouseLeft();
}
void TNxGridView::ApplicationActivated(bool active) {
  TNxCustomGrid* grid = InputGrid();
  // Only deactivation is passed on.
  if (grid != nullptr && !active) grid->ApplicationDeactivated();
}

void TNxGridView::RepaintCurrent() {
  if (fGrid.CurrentRow() < 0) return;
  if (fGrid.Options().Contains(goSelectFullRow))
    fGrid.InvalidateRow(fGrid.CurrentRow());
  else
    fGrid.InvalidateCell(fGrid.CurrentColumn(), fGrid.CurrentRow());
}

int TNxGridView::RowAtPoint(int x, int y) {
  const TGridRect body = fGrid.BodyRect();
  // x is checked only against 0 and the body's right edge, while y must lie inside the body.
  if (x < 0 || x >= body.Right || y < body.Top || y >= body.Bottom) return -1;
  const auto& lines = fGrid.LineMetrics();
  int top = body.Top;
  // Hidden rows take no space, and in slide style every row is SlideSize high. Example: body.Top
  // 20, height 18, Horizontal3D 0, HorizontalLine 1 gives the first row y 20 to 38, and the next
  // row starts at 39.
  for (int r = fGrid.TopRow(); r < fGrid.RowTotal() && top < body.Bottom; ++r) {
    if (!fGrid.RowShown(r)) continue;
    const int height = fGrid.GridStyle() == gsSlides ? fGrid.SlideSize() : fGrid.RowHeight(r);
    if (top + height + lines.Horizontal3D >= y) return r;
    top += height + lines.Horizontal3D + lines.HorizontalLine;
  }
  return -1;
}

int TNxGridView::RowResizeZone(int x, int y) {
  const TGridRect body = fGrid.BodyRect();
  // Resize zones exist only in the indicator strip, at x up to kIndicatorWidth.
  if (x > TNxCustomGridControl::kIndicatorWidth || y < body.Top) return -1;
  const auto& lines = fGrid.LineMetrics();
  int top = body.Top;
  for (int r = fGrid.TopRow(); r < fGrid.RowTotal() && top < body.Bottom; ++r) {
    if (!fGrid.RowShown(r)) continue;
    const int height = fGrid.RowHeight(r);
    const int bottom = top + height + lines.VerticalLine;
    // The zone is the three pixels ending at the row's bottom. With top 20, height 18 and
    // VerticalLine 1, bottom is 39 and y 37 to 39 hits.
    if (bottom - kResizeZoneAbove < y && y < bottom + 1) return r;
    top += height + lines.RowGap;
  }
  return -1;
}

bool TNxGridView::MenuPoint(int& x, int& y) {
  const int row = fGrid.CurrentRow();
  const int column = fGrid.CurrentColumn();
  // An invalid current cell gives no menu point.
  if (row < 0 || row >= fGrid.RowTotal() || column < 0 || column >= fGrid.Columns().Count()) return false;
  const platform::TGridRect cell = fGrid.CellRect(column, row);
  const platform::TGridRect body = fGrid.BodyRect();
  // std::max keeps the upper bound from falling below the lower one when the body is empty, which
  // std::clamp requires.
  x = std::clamp(cell.Left, body.Left, std::max(body.Left, body.Right - 1));
  y = std::clamp(cell.Bottom, body.Top, std::max(body.Top, body.Bottom - 1));
  return true;
}

bool TNxGridView::CellAtPoint(int x, int y, int& column, int& row) {
  const int r = RowAtPoint(x, y);
  if (r < 0) return false;
  const TNxColumns& columns = fGrid.Columns();
  // A scrolled column is not hit where it lies under the fixed strip, which is the fixed columns
  // plus the indicator.
  const int stripLeft = columns.FixedWidth() + fGrid.IndicatorWidth();
  for (int p = 0; p < columns.Count(); ++p) {
    TNxCustomColumn* c = columns.PositionItem(p);
    if (!c->Visible()) continue;
    // A column is fixed by its position, and fixed columns do not move with HorzPosition.
    const bool fixed = c->Position() < fGrid.FixedCols();
    const int left = c->Left() - (fixed ? 0 : fGrid.HorzPosition());
    if (!fixed && x < stripLeft) continue;  // under the fixed columns
    if (x >= left && x < left + c->Width()) {
      // The result is the column's index, not its position.
      column = columns.IndexOf(c);
      row = r;
      return true;
    }
  }
  return false;
}

}  // namespace yl

namespace yl {

// ---- the grid's side of scroll requests

void TNxCustomGridControl::BeforeScrollMessage(TGridScrollBarKind kind) {
  if (kind == TGridScrollBarKind::Vertical) {
    // A vertical scroll closes only an editor that is not the input line.
    if (Editing() && !fInputEditing) EndEditing();
    UpdateVertScrollBar();
    return;
  }
  // A horizontal scroll ends any editing and repaints the current cell at its old place;
  // AfterScrollMessage repaints it at the new one.
  EndEditing();
  // The focus frame is drawn again at its new place (an alpha-blended one scrolls with the cell).
  if (!AppearanceOptions().Contains(aoAlphaBlendedSelection)) fView->RepaintCurrent();
}

void TNxCustomGridControl::AfterScrollMessage(TGridScrollBarKind kind) {
  if (kind == TGridScrollBarKind::Horizontal && !AppearanceOptions().Contains(aoAlphaBlendedSelection))
    fView->RepaintCurrent();
}

// The platform repaints what a larger window uncovers; the grid adds the parts whose place or
// contents follow the window's edges: the footer, and the strip at the right.
void TNxGridView::ClientResized(int oldWidth, int oldHeight) {
  const TGridRect client = fGrid.ClientRect();
  if (fGrid.Editing() && !fGrid.fInputEditing) fGrid.EndEditing();
  const bool slides = fGrid.GridStyle() == gsSlides;
  if (client.Height() != oldHeight) {
    // A taller slide view repaints everything below the old height; a shorter one invalidates
    // nothing here.
    if (fHost && slides && client.Height() > oldHeight) {
      fHost->InvalidateRect({0, oldHeight, client.Right, client.Bottom});
    } else if (fHost && !slides && fGrid.Options().Contains(goFooter)) {
      const TGridRect footer = fGrid.FooterRect();
      fHost->InvalidateRect(footer);
      if (fGrid.Options().Contains(goIndicator))
        fHost->InvalidateRect({0, footer.Top, TNxCustomGridControl::kIndicatorWidth, footer.Bottom});
      // The band between the old and the new footer top: rows there appear or the old footer goes.
      const int oldFooterTop = footer.Top - (client.Height() - oldHeight);
      // Example: a window 40 pixels taller with footer top 300 gives an old top of 260 and a band
      // from 260 to 300; 40 pixels shorter gives 300 to 340.
      const TGridRect band{0, std::min(oldFooterTop, footer.Top), client.Right, std::max(oldFooterTop, footer.Top)};
      if (band.Top < band.Bottom) fHost->InvalidateRect(band);
    }
    fGrid.UpdateVertScrollBar();
  }
  if (client.Width() != oldWidth) {
    if (fHost) {
      // When the grid is scrolled horizontally, the whole client is repainted; when it is not,
      // only the new strip of a wider window is.
      if (fGrid.HorzPosition() > 0)
        fHost->InvalidateAll();
      else if (client.Width() > oldWidth)
        fHost->InvalidateRect({oldWidth - (slides ? kSlideExposedExtra : 0), 0, client.Right, client.Bottom});
      // The empty area right of the columns is drawn to the client's edge (a themed header part
      // has its border there), so it changes with the width.
      const int columnsRight = fGrid.IndicatorWidth() + fGrid.Columns().VisibleWidth() - fGrid.HorzPosition();
      if (!slides && columnsRight < client.Right) fHost->InvalidateRect({columnsRight, 0, client.Right, client.Bottom});
    }
    // Auto-sizing columns take their share of the new width.
    fGrid.Columns().RedistributeAutoSize(nullptr, true);
    fGrid.UpdateHorzScrollBar();
    fGrid.Columns().UpdateOffsets();
    // With a non-empty caption and no shown rows, the whole body is repainted on every width
    // change.
    if (fHost && !fGrid.Caption().empty() && fGrid.ShownRowTotal() == 0) fHost->InvalidateRect(fGrid.BodyRect());
  }
}

bool TNxGridView::RollStart(int x, int y) { return fGrid.RollStart(x, y); }

int TNxGridView::RollMove(int x, int y) { return fGrid.RollMove(x, y); }

void TNxGridView::RollEnd() { fGrid.RollEnd(); }

}  // namespace yl
