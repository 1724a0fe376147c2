/*
 * Draws the whole grid control onto a canvas, once for each Paint call. Paint first stores the
 * canvas, the dirty region clipped to the client area, the body rectangle, the left edge of the
 * scrolling area and the list of horizontally visible columns. Every helper then reads that shared
 * state, and fCanvas is cleared afterwards, so the helpers work only inside Paint. The body is
 * drawn as report rows or as slides, followed by headers, input line and footers, the area right
 * of the columns, and a caption when no row is shown. Grid events can alter colours and cell
 * state, suppress the default fill or draw on top.
 */
#include "grid/GridPainter.h"

#include <algorithm>

#include "grid/Cell.h"
#include "grid/Column.h"
#include "grid/ColumnDisplay.h"
#include "grid/ColumnPainters.h"
#include "grid/ColumnParts.h"

namespace yl {

using platform::TGridPoint;
using platform::TGridRect;

namespace {
// Passes the font style to the canvas as its raw bit mask.
platform::TCanvasFont CanvasFont(const TNxFont& f) { return {f.Name(), f.Size(), f.Style().Mask, f.Color()}; }
// The rectangles are half-open, so rectangles that only share an edge do not intersect:
// {0,0,10,10} and {10,0,20,10} fail because 10 < 10 is false.
bool Intersects(const TGridRect& a, const TGridRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
// For disjoint inputs the result is inverted, with Left greater than Right or Top greater than
// Bottom. FocusFrameRect therefore tests the result with IsEmpty before using it.
TGridRect Intersection(const TGridRect& a, const TGridRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}
}  // namespace

// Builds one style display for each header style, stored at the style's ordinal. Changing
// HeaderStyle later only changes which display Style() returns.
TGridPainter::TGridPainter(TNxCustomGridControl& grid) : fGrid(grid) {
  for (int s = 0; s < kHeaderStyleCount; ++s) fStyles[static_cast<size_t>(s)] = CreateStyleDisplay(static_cast<THeaderStyle>(s), grid);
}

TStyleDisplay& TGridPainter::Style() { return *fStyles[fGrid.HeaderStyle()]; }

bool TGridPainter::Meets(const TGridRect& r) const { return Intersects(r, fDirty); }

// Checks run in order, and each can refuse highlighting. Slides refuse unless
// aoHighlightSlideCells is set. The cells also stay plain while the input line is active, for an
// invalid column or one with coDontHighlight, and when unfocused with aoHideSelection set. With
// goSelectFullRow every cell of a selected row is highlighted; otherwise only the current cell is.
// The cell being edited is never highlighted.
bool TGridPainter::CellDrawnSelected(int column, int row) {
  const TAppearanceOptions ao = fGrid.AppearanceOptions();
  if (fGrid.GridStyle() == gsSlides && !ao.Contains(aoHighlightSlideCells)) return false;
  if (fGrid.InputLineActive()) return false;
  if (!fGrid.Columns().ValidIndex(column) || fGrid.Columns().Item(column)->Options().Contains(coDontHighlight))
    return false;
  if (!Focused && ao.Contains(aoHideSelection)) return false;
  const bool current = column == fGrid.CurrentColumn() && row == fGrid.CurrentRow();
  const bool edited = fGrid.Editing() && column == fGrid.EditingColumn() && row == fGrid.EditingRow();
  if (fGrid.Options().Contains(goSelectFullRow)) return fGrid.RowSelected(row) && !edited;
  return current && !edited;
}

// This darkening comes from aoIndicateSortedColumn. PaintCell can darken an unselected sorted cell
// a second time when SortedStyle is soDarker.
TColor TGridPainter::CellColorFor(TNxCustomColumn& column, TColor color) const {
  if (fGrid.AppearanceOptions().Contains(aoIndicateSortedColumn) && column.Sorted()) return DarkenColor(color);
  return color;
}

// Walks columns in display order, skipping hidden ones. Fixed columns (Position below FixedCols)
// keep their left edge, and the others shift left by HorzPosition. Example: with fStripLeft 100, a
// scrolling column at Left 150 and width 60, scrolled by 100, gets left 50. It is kept because 50
// + 60 > 100, and ClipCell later cuts its left edge at 100.
void TGridPainter::CollectColumns() {
  fColumns.clear();
  const TNxColumns& columns = fGrid.Columns();
  const int h = fGrid.HorzPosition();
  const int fixedCols = fGrid.FixedCols();
  TNxCustomColumn* last = columns.LastActive();
  for (int p = 0; p < columns.Count(); ++p) {
    TNxCustomColumn* c = columns.PositionItem(p);
    if (!c->Visible()) continue;
    const bool fixed = c->Position() < fixedCols;
    const int left = c->Left() - (fixed ? 0 : h);
    if (left >= fClient.Right) break;  // display order: every later column starts further right
    if (left + c->Width() < 0) continue;
    if (!fixed && left + c->Width() <= fStripLeft) continue;  // hidden under the fixed columns
    // Stores the column's index, its screen left, whether it is fixed, and whether it is the last
    // active column. That last flag selects the black right line in the framed line style.
    fColumns.push_back({c, columns.IndexOf(c), left, fixed, c == last});
  }
}

void TGridPainter::Paint(platform::TCanvas& canvas, TGridRect dirty) {
  fCanvas = &canvas;
  fClient = fGrid.ClientRect();
  // An empty dirty rectangle means repaint the whole client area.
  fDirty = dirty.IsEmpty() ? fClient : Intersection(dirty, fClient);
  fBody = fGrid.BodyRect();
  // X coordinate where scrolling columns begin. Everything to its left is the indicator and the
  // fixed columns.
  fStripLeft = fGrid.Columns().FixedWidth() + fGrid.IndicatorWidth();
  for (auto& style : fStyles) {
    // Every style display gets the canvas and theme flag on each paint, not just the current one.
    style->Canvas = &canvas;
    style->Themed = fGrid.EnableVisualStyles() && canvas.ThemeActive();
  }
  canvas.ResetClip();
  fGrid.UpdateScrollRects();
  CollectColumns();
  if (fGrid.GridStyle() == gsReport)
    PaintRows();
  else
    PaintSlides();
  // Column parts, the empty area and the caption are painted after the body.
  PaintColumnParts();
  PaintEmptyArea();
  PaintCaption();
  canvas.ResetClip();
  // OnPostDraw runs last, with clipping reset, so it can draw anywhere on the grid. fCanvas is
  // cleared after it.
  if (OnPostDraw) OnPostDraw(&fGrid);
  fCanvas = nullptr;
}

// ---- body

void TGridPainter::PaintRows() {
  // top is the first content pixel of a row. It starts Horizontal3D below the body top so the 3D
  // highlight line above the first row fits inside the body. Hidden rows take no height, because
  // continue skips the advance.
  const auto& lines = fGrid.LineMetrics();
  const int total = fGrid.RowTotal();
  int top = fBody.Top + lines.Horizontal3D;
  for (int r = fGrid.TopRow(); top - lines.Horizontal3D < fBody.Bottom; ++r) {
    if (r < total) {
      if (!fGrid.RowShown(r)) continue;
      const int height = fGrid.RowHeight(r);
      // The band runs from the 3D line above the row through the grid line below it, across the
      // full client width. Example: top 41, height 20, Horizontal3D 1 and HorizontalLine 1 give y
      // from 40 to 62.
      const TGridRect band{0, top - lines.Horizontal3D, fClient.Right, top + height + lines.HorizontalLine};
      if (Meets(band)) {
        // The last-row flag lets the framed line style draw the bottom line in black.
        for (const TPaintColumn& pc : fColumns) PaintCell(pc, r, top, height, r == total - 1);
        if (fGrid.Options().Contains(goIndicator)) PaintIndicatorCell(r, top, height);
      }
      top += height + lines.RowGap;
    } else {
      // Past RowTotal, filler rows of RowSize height keep coming until the body is full. Their
      // indicator cells get row -1, which draws only the background.
      const int height = fGrid.RowSize();
      const TGridRect band{0, top - lines.Horizontal3D, fClient.Right, top + height + lines.HorizontalLine};
      if (Meets(band)) {
        for (const TPaintColumn& pc : fColumns) PaintEmptyCell(pc, top);
        if (fGrid.Options().Contains(goIndicator)) PaintIndicatorCell(-1, top, height);
      }
      top += height + lines.RowGap;
    }
  }
  // In row mode the focus frame spans the whole row, so it is drawn once after all rows. Otherwise
  // PaintCell draws it for the current cell.
  if (RowFocusFrame()) DrawFocusFrame(*fCanvas);
}

// A slide is a band of SlideSize pixels per shown row; each visible column's cell sits at its
// slide bounds inside it, with the slide caption before it; the body below the last slide takes
// the grid colour.
void TGridPainter::PaintSlides() {
  const auto& lines = fGrid.LineMetrics();
  const int total = fGrid.RowTotal();
  const int slide = fGrid.SlideSize();
  int top = fBody.Top;
  for (int r = fGrid.TopRow(); r < total && top < fBody.Bottom; ++r) {
    if (!fGrid.RowShown(r)) continue;
    const TGridRect band{0, top, fClient.Right, top + slide};
    if (Meets(band)) {
      // Clips to the band plus its row gap, capped at the body bottom. The band is then filled
      // with the grid colour so the gap and the space between cells get a background.
      fCanvas->SetClipRect({0, top, fClient.Right, std::min(band.Bottom + lines.RowGap, fBody.Bottom)});
      fCanvas->SetBrushColor(fGrid.Color());
      fCanvas->FillRect({0, top, fClient.Right, band.Bottom + lines.RowGap});
      for (int p = 0; p < fGrid.Columns().Count(); ++p) {
        TNxCustomColumn* c = fGrid.Columns().PositionItem(p);
        if (!c->Visible()) continue;
        const TNxSlideBounds& b = c->SlideBounds();
        const int index = fGrid.Columns().IndexOf(c);
        // The cell's x position comes straight from the slide bounds, with no horizontal scroll
        // offset. Its y position is relative to the band top.
        const TGridRect cell{b.Left(), top + b.Top(), b.Left() + b.Width(), top + b.Top() + b.Height()};
        if (!c->SlideCaption().empty()) {
          fCanvas->SetFont(CanvasFont(fGrid.Font()));
          const TGridPoint size = fCanvas->TextExtent(c->SlideCaption(), platform::dt::kSingleLine, 0);
          // clLeft places the caption in a strip that ends 2 px before the cell. Example:
          // cell.Left 100 and caption width 40 give x from 56 to 98. Any other location places it
          // above the cell, across the cell's width, ending at cell.Top.
          const TGridRect caption = c->SlideCaptionLocation() == clLeft
                                        ? TGridRect{cell.Left - size.X - 4, cell.Top, cell.Left - 2, cell.Bottom}
                                        : TGridRect{cell.Left, cell.Top - size.Y - 2, cell.Right, cell.Top};
          fCanvas->DrawText(c->SlideCaption(), caption,
                            platform::dt::kSingleLine | platform::dt::kVCenter | platform::dt::kNoPrefix);
        }
        const bool selected = CellDrawnSelected(index, r);
        fCanvas->SetBrushColor(selected ? (Focused ? fGrid.SelectionColor() : fGrid.InactiveSelectionColor())
                                        : fGrid.GetCellColor(index, r));
        fCanvas->FillRect(cell);
        if (fGrid.SlidesOptions().Contains(soFrame)) {
          fCanvas->SetPenColor(fGrid.GridLinesColor());
          fCanvas->FrameRect(cell);
        }
        TCell* data = fGrid.CellAt(index, r);
        // Cells without data, or flagged empty, get only the fill and the optional frame.
        if (data == nullptr || (data->Flags & TCell::kEmptyFlag) != 0) continue;
        platform::TCanvasFont font = CanvasFont(c->Font());
        // Text takes the highlighted colour only when the cell is selected and the grid is
        // focused. Otherwise the grid's per-cell text colour applies.
        font.Color = selected && Focused ? fGrid.HighlightedTextColor() : fGrid.GetCellTextColor(index, r);
        fCanvas->SetFont(font);
        if (dynamic_cast<TCheckBoxColumnDisplay*>(c->Display()) != nullptr)
          PaintCheckBoxContent(*fCanvas, *c, cell, data->GetBoolean(), Style().Themed);
        else
          PaintTextContent(*fCanvas, *c, cell, c->DisplayTextOf(data));
      }
      fCanvas->ResetClip();
    }
    top += slide + lines.RowGap;
  }
  // Space left below the last slide is filled with the grid colour.
  if (top < fBody.Bottom) {
    fCanvas->SetBrushColor(fGrid.Color());
    fCanvas->FillRect({0, top, fClient.Right, fBody.Bottom});
  }
}

// Widens the cell to include its 3D lines on the top and left and its grid lines on the right and
// bottom. The bottom is capped at the body bottom so the last row never draws over the footer.
// Scrolling cells are cut at fStripLeft so they never cover fixed columns.
void TGridPainter::ClipCell(const TPaintColumn& pc, const TGridRect& r) {
  const auto& lines = fGrid.LineMetrics();
  TGridRect clip{r.Left - lines.Vertical3D, r.Top - lines.Horizontal3D, r.Right + lines.VerticalLine,
                 std::min(r.Bottom + lines.HorizontalLine, fBody.Bottom)};
  if (!pc.Fixed && clip.Left < fStripLeft) clip.Left = fStripLeft;
  fCanvas->SetClipRect(clip);
}

// Draws the grid lines on the bottom and right edges, and 3D highlight lines on the top and left.
// Each line is drawn only when its metric is non-zero. In the framed style the last row's bottom
// line and the last column's right line are black, but a filler cell keeps the grid colour on its
// right line.
void TGridPainter::PaintGridLines(const TGridRect& r, TColor gridColor, bool lastRow, bool lastColumn, bool filler) {
  const auto& lines = fGrid.LineMetrics();
  const bool framed = fGrid.GridLinesStyle() == lsFramed;
  if (lines.HorizontalLine > 0) {
    fCanvas->SetPenColor(framed && lastRow ? clBlack : gridColor);
    fCanvas->Line(r.Left, r.Bottom, r.Right + 1, r.Bottom);
  }
  if (lines.Horizontal3D > 0) {
    fCanvas->SetPenColor(clBtnHighlight);
    fCanvas->Line(r.Left, r.Top - 1, r.Right + 1, r.Top - 1);
  }
  if (lines.Vertical3D > 0) {
    fCanvas->SetPenColor(clBtnHighlight);
    fCanvas->Line(r.Left, r.Top - 1, r.Left, r.Bottom + 1);
  }
  if (lines.VerticalLine > 0) {
    fCanvas->SetPenColor(framed && lastColumn && !filler ? clBlack : gridColor);
    fCanvas->Line(r.Right - 1, r.Top - 1, r.Right - 1, r.Bottom + 1);
  }
}

// Colour pipeline: the base cell colour (darkened for a sorted column when aoIndicateSortedColumn
// is set), then the selection override, then state flags, then OnCellColoring, then the sorted
// style. Later checks use the local selected, not state. An event that clears csSelected therefore
// does not stop highlighting, while its csBoldTextSelection is still honoured.
void TGridPainter::PaintCell(const TPaintColumn& pc, int row, int top, int height, bool lastRow) {
  TNxCustomColumn& column = *pc.Column;
  const int c = pc.Index;
  TGridRect r{pc.Left, top, pc.Left + column.Width(), top + height};
  // A 1 px margin is needed because Intersects is strict. Without it, a dirty rectangle touching
  // only the cell's edge would skip the lines on that edge.
  if (!Meets({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1})) return;
  const auto& lines = fGrid.LineMetrics();
  fCanvas->SetFont(CanvasFont(column.Font()));

  const bool selected = CellDrawnSelected(c, row);
  TColor cellColor = CellColorFor(column, fGrid.GetCellColor(c, row));
  if (selected) {
    // An unfocused grid always uses the inactive selection colour. A focused one blends
    // clHighlight into the cell colour when aoAlphaBlendedSelection is set, and otherwise uses the
    // selection colour.
    if (!Focused)
      cellColor = fGrid.InactiveSelectionColor();
    else if (fGrid.AppearanceOptions().Contains(aoAlphaBlendedSelection))
      cellColor = AlphaBlendSelection(clHighlight, cellColor);
    else
      cellColor = fGrid.SelectionColor();
  }
  TCellState state;
  if (selected) {
    state.Include(csSelected);
    if (fGrid.AppearanceOptions().Contains(aoBoldTextSelection)) state.Include(csBoldTextSelection);
  }
  if (Focused && !fGrid.AppearanceOptions().Contains(aoHideFocus)) state.Include(csFocused);
  TColor gridColor = fGrid.GridLinesColor();
  if (fGrid.OnCellColoring) fGrid.OnCellColoring(&fGrid, c, row, cellColor, gridColor, state);
  if (column.Sorted() && !selected) {
    if (fGrid.SortedStyle() == soDarker) cellColor = DarkenColor(cellColor);
    if (fGrid.SortedStyle() == soWhite) cellColor = clWhite;
  }

  ClipCell(pc, r);
  if (fGrid.Options().Contains(goGrid) && fGrid.GridStyle() == gsReport)
    PaintGridLines(r, gridColor, lastRow, pc.Last, false);
  // From here r is the cell interior, excluding the left 3D line and the right grid line.
  r.Left += lines.Vertical3D;
  r.Right -= lines.VerticalLine;

  // Default fill happens unless aoDontFillCells is set or the column is doCustomOnly.
  // OnDrawCellBackground may change this either way.
  bool defaultDrawing = !fGrid.AppearanceOptions().Contains(aoDontFillCells) && column.DrawingOptions() != doCustomOnly;
  if (OnDrawCellBackground) OnDrawCellBackground(&fGrid, c, row, r, state, defaultDrawing);
  if (defaultDrawing) {
    fCanvas->SetBrushColor(cellColor);
    fCanvas->FillRect(r);
  }
  TCell* cell = fGrid.CellAt(c, row);
  const bool empty = cell == nullptr || (cell->Flags & TCell::kEmptyFlag) != 0;
  // What the column's painter is handed with the cell.
  std::u16string text = cell ? column.DisplayTextOf(cell) : std::u16string();
  // The column display receives the interior rectangle, the highlight colour, the row's painter
  // value and the text before any content is drawn.
  if (TColumnDisplay* display = column.Display()) {
    display->ClientRect = r;
    display->HighlightedTextColor = fGrid.HighlightedTextColor();
    display->PainterValue = fGrid.RowPainterValue(row);
    display->DisplayText = text;
  }
  TGridRect content{r.Left + column.Padding(), r.Top, r.Right - column.Padding(), r.Bottom};

  // Content is drawn only for doNormal or doCustom columns and non-empty cells. Non-empty also
  // guarantees cell is not null for the FontStyle read below.
  if ((column.DrawingOptions() == doNormal || column.DrawingOptions() == doCustom) && !empty) {
    platform::TCanvasFont font = CanvasFont(column.Font());
    // Precedence: a disabled grid uses gray text, and a selected cell in a focused grid uses the
    // highlighted colour. Otherwise the column font colour applies, which the per-cell text colour
    // then replaces for unselected cells in an enabled grid. OnCellFormating has the final say on
    // colour and style.
    TColor textColor = !fGrid.Enabled()             ? clGrayText
                       : (selected && Focused)      ? fGrid.HighlightedTextColor()
                                                    : column.Font().Color();
    TFontStyles fontStyle = cell->FontStyle;
    if (state.Contains(csBoldTextSelection)) fontStyle.Include(fsBold);
    if (!selected && fGrid.Enabled()) textColor = fGrid.GetCellTextColor(c, row);
    if (fGrid.OnCellFormating) fGrid.OnCellFormating(&fGrid, c, row, textColor, fontStyle, state);
    font.Color = textColor;
    font.Style = fontStyle.Mask;
    fCanvas->SetFont(font);
    if (dynamic_cast<TCheckBoxColumnDisplay*>(column.Display()) != nullptr)
      PaintCheckBoxContent(*fCanvas, column, content, cell->GetBoolean(), Style().Themed);
    else
      PaintTextContent(*fCanvas, column, content, text);
  }
  // The hint handler is called for every painted cell while aoHintMarks is set. A mark is drawn
  // only when it returns a non-empty hint.
  if (fGrid.AppearanceOptions().Contains(aoHintMarks) && OnCellHint) {
    std::u16string hint;
    OnCellHint(&fGrid, c, row, hint);
    if (!hint.empty()) PaintHintMark(*fCanvas, r);
  }
  // Custom drawing runs for every drawing option except doNormal. It runs after the default
  // content, still inside the cell's clip.
  if (column.DrawingOptions() != doNormal && OnCustomDrawCell) OnCustomDrawCell(&fGrid, c, row, r, state);
  if (!RowFocusFrame() && c == fGrid.CurrentColumn() && row == fGrid.CurrentRow()) DrawFocusFrame(*fCanvas);
  fCanvas->ResetClip();
}

// Paints a filler cell below the last data row, using the grid colour, with row -1 and state
// csEmpty passed to the events. With lsActiveRows or lsActiveHorzOnly the line colour equals the
// fill, so lines disappear in the filler area unless OnCellColoring changes it.
void TGridPainter::PaintEmptyCell(const TPaintColumn& pc, int top) {
  TNxCustomColumn& column = *pc.Column;
  TGridRect r{pc.Left, top, pc.Left + column.Width(), top + fGrid.RowSize()};
  if (!Meets({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1})) return;
  const auto& lines = fGrid.LineMetrics();
  TColor cellColor = CellColorFor(column, fGrid.Color());
  const TGridLinesStyle ls = fGrid.GridLinesStyle();
  TColor gridColor = ls == lsActiveRows || ls == lsActiveHorzOnly ? cellColor : fGrid.GridLinesColor();
  TCellState state{csEmpty};
  if (fGrid.OnCellColoring) fGrid.OnCellColoring(&fGrid, pc.Index, -1, cellColor, gridColor, state);
  ClipCell(pc, r);
  if (fGrid.Options().Contains(goGrid)) PaintGridLines(r, gridColor, false, pc.Last, true);
  r.Left += lines.Vertical3D;
  r.Right -= lines.VerticalLine;
  bool defaultDrawing = true;
  if (OnDrawCellBackground) OnDrawCellBackground(&fGrid, pc.Index, -1, r, state, defaultDrawing);
  if (defaultDrawing) {
    fCanvas->SetBrushColor(cellColor);
    fCanvas->FillRect(r);
  }
  fCanvas->ResetClip();
}

// The indicator cell sits at x 0 with a fixed width. For the current row a right-pointing triangle
// of kMarkWidth by kMarkHeight is filled in window-text colour. Current and selected rows are then
// inverted, the mark included. Marks are skipped for filler rows and while the input line is
// active.
void TGridPainter::PaintIndicatorCell(int row, int top, int height) {
  const auto& lines = fGrid.LineMetrics();
  const TGridRect r{0, top - lines.Horizontal3D, TNxCustomGridControl::kIndicatorWidth, top + height + lines.HorizontalLine};
  fCanvas->SetClipRect({r.Left, r.Top, r.Right, std::min(r.Bottom, fBody.Bottom)});
  Style().DrawIndicatorCell(r, 0);
  if (row >= 0 && !fGrid.InputLineActive()) {
    if (row == fGrid.CurrentRow()) {
      const int x = r.Left + (r.Width() - kMarkWidth) / 2;
      const int y = r.Top + (r.Height() - kMarkHeight) / 2;
      fCanvas->SetPenColor(clWindowText);
      fCanvas->SetBrushColor(clWindowText);
      fCanvas->Polygon({{x, y}, {x + kMarkWidth - 1, y + kMarkWidth - 1}, {x, y + kMarkHeight - 1}});
    }
    if (row == fGrid.CurrentRow() || fGrid.RowSelected(row)) fCanvas->InvertRect(r);
  }
  fCanvas->ResetClip();
}

TGridRect TGridPainter::FocusFrameRect() {
  TNxColumns& columns = fGrid.Columns();
  const int c = fGrid.CurrentColumn();
  const int row = fGrid.CurrentRow();
  // The frame is empty for an invalid current cell, above the top row, past the last visible row,
  // on a hidden row, while the input line is active, when unfocused, or with aoHideFocus.
  if (!columns.ValidIndex(c) || row < 0 || row >= fGrid.RowTotal() || row < fGrid.TopRow()) return {};
  if (fGrid.InputLineActive() || !Focused || fGrid.AppearanceOptions().Contains(aoHideFocus)) return {};
  if (!fGrid.RowShown(row) || row >= fGrid.ViewEndRow()) return {};
  const auto& lines = fGrid.LineMetrics();
  TGridRect r = fGrid.CellRect(c, row);
  if (RowFocusFrame()) {
    r.Left = fGrid.BodyRect().Left;
    // In row mode the frame ends at the right edge of the visible columns. Example: indicator 20,
    // visible width 500 and HorzPosition 100 give 420, before the grid line is subtracted.
    r.Right = fGrid.IndicatorWidth() + columns.VisibleWidth() - fGrid.HorzPosition();
  } else {
    if (!columns.Item(c)->Visible()) return {};
    r.Left += lines.Vertical3D;
  }
  r.Right -= lines.VerticalLine;
  const TGridRect body = fGrid.BodyRect();
  // Limits the frame to the body vertically, and horizontally from the body's left edge to the
  // client's right edge.
  r = Intersection(r, {body.Left, body.Top, fGrid.ClientRect().Right, body.Bottom});
  return r.IsEmpty() ? TGridRect{} : r;
}

void TGridPainter::DrawFocusFrame(platform::TCanvas& canvas) {
  const TGridRect r = FocusFrameRect();
  if (r.IsEmpty()) return;
  if (fGrid.AppearanceOptions().Contains(aoAlphaBlendedSelection)) {
    // Drawn over the blended selection rather than inverted: it moves with the contents when they
    // scroll, so nothing has to erase it first.
    canvas.SetPenColor(clHighlight);
    canvas.FrameRect(r);
  } else {
    canvas.DrawFocusRect(r);
  }
}

bool TGridPainter::RowFocusFrame() const {
  // With aoIndicateSelectedCell a full-row grid still frames the current cell alone, which is why
  // moving between the columns of one row repaints the two cells.
  return fGrid.Options().Contains(goSelectFullRow) && !fGrid.AppearanceOptions().Contains(aoIndicateSelectedCell);
}

// ---- column parts, empty area, caption

void TGridPainter::PaintColumnParts() {
  const TGridOptions o = fGrid.Options();
  const auto& lines = fGrid.LineMetrics();
  TStyleDisplay& style = Style();
  fCanvas->SetFont(CanvasFont(fGrid.Font()));
  // The input line sits directly under the header, or at y 0 without one. The footer sits at the
  // client bottom, with a separator strip above it.
  const int inputTop = o.Contains(goHeader) ? fGrid.HeaderSize() : 0;
  const int inputBottom = inputTop + fGrid.InputSize() + lines.HorizontalLine;
  const int footerTop = fClient.Bottom - fGrid.FooterSize() - kFooterSeparator - lines.HorizontalLine;
  const bool report = fGrid.GridStyle() == gsReport;
  for (const TPaintColumn& pc : fColumns) {
    const int right = pc.Left + pc.Column->Width();
    // Scrolling columns are clipped at fStripLeft so their header, input and footer cells never
    // cover the fixed columns.
    if (!pc.Fixed)
      fCanvas->SetClipRect({fStripLeft, 0, fClient.Right, fClient.Bottom});
    else
      fCanvas->ResetClip();
    if (o.Contains(goHeader)) {
      const TGridRect r{pc.Left, 0, right, fGrid.HeaderSize()};
      if (Meets(r)) style.DrawHeader(pc.Index, *pc.Column, r);
    }
    // Headers are drawn in both grid styles, but the input line and footers only in report style.
    if (report && o.Contains(goInput)) {
      const TGridRect r{pc.Left, inputTop, right, inputBottom};
      if (Meets(r))
        style.DrawInputCell(*pc.Column, r, Focused, fGrid.InputLineActive(), o.Contains(goGrid));
    }
    if (report && o.Contains(goFooter)) {
      const TGridRect r{pc.Left, footerTop + kFooterSeparator, right, fClient.Bottom};
      if (Meets(r)) style.DrawFooter(pc.Index, *pc.Column, r, o.Contains(goGrid));
    }
  }
  fCanvas->ResetClip();
  // Separator strips and indicator corner cells are drawn in report style only. Each strip spans
  // from the indicator to the right edge of the visible columns.
  if (!report) return;
  const int left = fGrid.IndicatorWidth();
  const int columnsRight = left + fGrid.Columns().VisibleWidth() - fGrid.HorzPosition();
  if (o.Contains(goInput)) style.DrawSeparatorStrip({left, inputBottom, columnsRight, inputBottom + kInputSeparator});
  if (o.Contains(goFooter)) style.DrawSeparatorStrip({left, footerTop, columnsRight, footerTop + kFooterSeparator});
  if (o.Contains(goIndicator)) {
    const int w = TNxCustomGridControl::kIndicatorWidth;
    if (o.Contains(goInput)) style.DrawIndicatorCell({0, inputTop, w, inputBottom + kInputSeparator}, 0);
    // The footer's indicator corner is drawn with index 1, the input and header corners with 0.
    if (o.Contains(goFooter)) style.DrawIndicatorCell({0, footerTop, w, fClient.Bottom}, 1);
    if (o.Contains(goHeader)) style.DrawIndicatorCell({0, 0, w, fGrid.HeaderSize()}, 0);
  }
}

// Fills the client area to the right of the last visible column with the grid colour. It does
// nothing when the columns reach the client's right edge.
void TGridPainter::PaintEmptyArea() {
  const int left = fGrid.IndicatorWidth();
  const int columnsRight = left + fGrid.Columns().VisibleWidth() - fGrid.HorzPosition();
  if (columnsRight >= fClient.Right) return;
  // In report style the fill starts at the larger of the columns' right edge and the body's right
  // edge.
  const int from = std::max(columnsRight, fGrid.GridStyle() == gsReport ? fBody.Right : columnsRight);
  fCanvas->SetBrushColor(fGrid.Color());
  // With the automatic header style, themed drawing and a header, the header strip gets the themed
  // empty-header look and only the area below it is filled.
  const bool themedHeader = fGrid.HeaderStyle() == hsAuto && Style().Themed && fGrid.Options().Contains(goHeader);
  if (themedHeader) {
    Style().DrawEmptyHeaderArea({from, 0, fClient.Right, fGrid.HeaderSize()});
    fCanvas->SetBrushColor(fGrid.Color());
    fCanvas->FillRect({from, fGrid.HeaderSize(), fClient.Right, fClient.Bottom});
  } else {
    fCanvas->FillRect({from, 0, fClient.Right, fClient.Bottom});
  }
}

void TGridPainter::PaintCaption() {
  // The caption appears only when it is non-empty and no row is shown. Every row is scanned on
  // each paint to check this.
  if (fGrid.Caption().empty()) return;
  for (int r = 0; r < fGrid.RowTotal(); ++r)
    if (fGrid.RowShown(r)) return;
  platform::TCanvasFont font = CanvasFont(fGrid.Font());
  if (!fGrid.Enabled()) font.Color = clGrayText;
  fCanvas->SetFont(font);
  // The caption is centred in the body, right of the indicator, in gray when the grid is disabled.
  const TGridRect r{fGrid.IndicatorWidth(), fBody.Top, fClient.Right, fBody.Bottom};
  fCanvas->DrawText(fGrid.Caption(), r,
                    platform::dt::kCenter | platform::dt::kVCenter | platform::dt::kSingleLine | platform::dt::kNoPrefix);
}

}  // namespace yl
