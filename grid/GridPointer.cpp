/*
 * Turns pointer input into grid actions: presses, moves and releases are routed by the part under
 * the pointer (header, input line, body, footer, indicator) and by the column and row found there.
 * Longer gestures are kept as modes in fields: fResizeColumn, fResizeRow, an active fDragBox and
 * fMovingRow. MouseMove serves the first active one it checks instead of normal hovering, and
 * MouseUp or CancelDrag ends it. Resize guides are kept as strips in fGuides and the row-move
 * marker as fDropRow. Invalidate only asks for a repaint, and PaintOverlay inverts the strips over
 * the freshly painted area. Column behaviours (TColumnPlay) are refreshed by PreparePlay before
 * each event they get, and hint and hot-header fields remember what is shown so it is not redone
 * on every move.
 */
#include "grid/GridPointer.h"

#include <algorithm>
#include <cstdlib>

#include "grid/Cell.h"
#include "grid/Column.h"
#include "grid/ColumnDisplay.h"
#include "grid/GridEditing.h"
#include "grid/GridView.h"

namespace yl {

using platform::TGridPoint;
using platform::TGridRect;
namespace cursor = platform::cursor;

namespace {
// The column classes that declare this capability may be fitted to their content by a double
// click on their resize zone.
constexpr uint32_t kCapAutoFit = 8;

// Half-open test: the right and bottom edges are outside, so {0,0,10,10} holds x = 9 but not x =
// 10.
bool Inside(const TGridRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
// Parts are hit inside their rectangle less one pixel at the right and the bottom.
bool InsidePart(const TGridRect& r, int x, int y) {
  // With Right = 10 the last hit column is x = 8, so the part's last pixel column and row do not
  // count as inside.
  return x >= r.Left && x < r.Right - 1 && y >= r.Top && y < r.Bottom - 1;
}
// Without overlap the result has Left >= Right or Top >= Bottom; callers test it with IsEmpty
// before use.
TGridRect Intersection(const TGridRect& a, const TGridRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}
// True once the point is more than `half` away on either axis: with the centre at (10,10) and half
// = 4, (15,10) is outside and (14,14) is not.
bool OutsideSquare(const TGridPoint& centre, int x, int y, int half) {
  return std::abs(x - centre.X) > half || std::abs(y - centre.Y) > half;
}
}  // namespace

TGridPointer::TGridPointer(TNxCustomGrid& grid)
    : fGrid(grid),
      fDragBox(grid),
      fDownArrow(grid, TDragArrow::adDown),
      fUpArrow(grid, TDragArrow::adUp) {
  // The drag box reports pointer moves and the drop in screen coordinates; these handlers map them
  // back to client coordinates.
  fDragBox.OnMove = [this](const TGridPoint& screen) { ColumnDragMoved(screen); };
  fDragBox.OnDrop = [this](const TGridPoint& screen) { ColumnDropped(screen); };
}

TGridPointer::~TGridPointer() = default;

// ---- geometry

TNxCustomColumn* TGridPointer::ColumnOf(int index) const {
  // Any invalid index, including the -1 used throughout for "none", gives null, so callers use
  // this as their validity test.
  return fGrid.Columns().ValidIndex(index) ? fGrid.Columns().Item(index) : nullptr;
}

int TGridPointer::ColumnLeft(const TNxCustomColumn& column) const {
  // Fixed columns do not scroll; the others shift left by the horizontal scroll position, e.g.
  // Left 300 with HorzPosition 120 is drawn at x = 180.
  const bool fixed = column.Position() < fGrid.FixedCols();
  return column.Left() - (fixed ? 0 : fGrid.HorzPosition());
}

int TGridPointer::RowAt(int x, int y) { return fGrid.View().RowAtPoint(x, y); }

// Slides show only a header and the body. In report style the parts are tried in order and the
// first hit wins; gpNone means no part.
TGridPart TGridPointer::PartAt(int x, int y) {
  const TGridOptions o = fGrid.Options();
  if (fGrid.GridStyle() == gsSlides) {
    if (o.Contains(goHeader) && InsidePart(fGrid.HeaderRect(), x, y)) return gpHeader;
    return gpBody;
  }
  if (o.Contains(goHeader) && InsidePart(fGrid.HeaderRect(), x, y)) return gpHeader;
  if (o.Contains(goInput) && InsidePart(fGrid.InputRect(), x, y)) return gpInput;
  if (InsidePart(fGrid.BodyRect(), x, y)) return gpBody;
  if (o.Contains(goFooter) && InsidePart(fGrid.FooterRect(), x, y)) return gpFooter;
  if (o.Contains(goIndicator) && InsidePart(fGrid.IndicatorRect(), x, y)) return gpIndicator;
  return gpNone;
}

// Visible columns are walked in display position order with both edges inclusive, so an x on a
// shared edge belongs to the left column. The result is the column's index, not its position, or
// -1.
int TGridPointer::ColumnAtX(int x) {
  const TNxColumns& columns = fGrid.Columns();
  for (int p = 0; p < columns.Count(); ++p) {
    const TNxCustomColumn* c = columns.PositionItem(p);
    if (!c->Visible()) continue;
    const int left = ColumnLeft(*c);
    if (left <= x && x <= left + c->Width()) return columns.IndexOf(c);
  }
  return -1;
}

int TGridPointer::ColumnResizeZoneAt(int x) {
  const TNxColumns& columns = fGrid.Columns();
  // Left edge of the scrolling strip: a scrolled column's edge that lies under the fixed columns
  // or the indicator cannot be grabbed.
  const int stripLeft = columns.FixedWidth() + fGrid.IndicatorWidth();
  for (int p = 0; p < columns.Count(); ++p) {
    const TNxCustomColumn* c = columns.PositionItem(p);
    if (!c->Visible() || c->Options().Contains(coFixedSize)) continue;
    const bool fixed = c->Position() < fGrid.FixedCols();
    const int right = ColumnLeft(*c) + c->Width();
    // The zone reaches from 3 pixels inside the right edge to 2 pixels past it: a right edge at
    // 100 is grabbed for x = 97..102.
    if (right - 3 <= x && x <= right + 2 && (fixed || x >= stripLeft)) return columns.IndexOf(c);
  }
  return -1;
}

// Column edges are grabbed in the header band only, also just right of the last column.
int TGridPointer::HeaderResizeZoneAt(int x, int y) {
  // Only y in [0, HeaderSize) counts, and only while the header is shown.
  if (!fGrid.Options().Contains(goHeader) || y < 0 || y >= fGrid.HeaderSize()) return -1;
  return ColumnResizeZoneAt(x);
}

std::u16string TGridPointer::DisplayText(int column, int row) {
  TNxCustomColumn* c = ColumnOf(column);
  // An unknown column or a row outside [0, RowTotal) gives an empty text.
  if (!c || row < 0 || row >= fGrid.RowTotal()) return {};
  std::u16string text = c->DisplayTextOf(fGrid.CellAt(column, row));
  // The application's OnApplyCell handler may rewrite the text before it is returned and measured.
  if (fGrid.OnApplyCell) fGrid.OnApplyCell(&fGrid, column, row, text);
  return text;
}

int TGridPointer::TextWidth(TNxCustomColumn& column, const std::u16string& text) {
  // A column without a display object measures every text as zero wide.
  return column.Display() ? column.Display()->TextWidth(text) : 0;
}

// ---- presses

void TGridPointer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The middle button belongs to roll scrolling.
  if (button == mbMiddle || fGrid.Columns().Count() == 0) return;
  // Kept for later moves and the release: fPressPoint for the drag thresholds, fDownColumn and
  // fDownRow for the same-cell click test and the row move.
  fPressPoint = {x, y};
  fDownColumn = ColumnAtX(x);
  fDownRow = RowAt(x, y);
  const TGridPart part = PartAt(x, y);
  fDownPart = part;
  if (button == mbLeft) fLeftDown = true;

  // A double click is served on its own, before focusing and before any resize or part press.
  if (shift & kShiftDouble) {
    DoubleClick(part, x, y);
    return;
  }
  // Focus is taken only at run time and when the grid is enabled.
  if (!fGrid.Designing() && fGrid.Enabled() && fGrid.Host()) fGrid.Host()->SetFocus();

  if (button == mbLeft) {
    // A left press on a header column edge starts a resize instead of pressing the header.
    const int zone = HeaderResizeZoneAt(x, y);
    if (zone >= 0) {
      StartColumnResize(zone);
      return;
    }
  }
  switch (part) {
    case gpBody: CellPress(button, shift, x, y); break;
    case gpHeader: HeaderPress(button, x); break;
    case gpIndicator: IndicatorPress(x, y); break;
    // A press outside every part closes an open editor, keeping its value.
    case gpNone: CloseEditor(); break;
    case gpFooter:
    case gpInput: break;
  }
}

void TGridPointer::DoubleClick(TGridPart part, int x, int y) {
  // fDownColumn and fDownRow were set by MouseDown for this same press. An edge of a column whose
  // class declares kCapAutoFit is fitted instead of raising the header event.
  const int zone = HeaderResizeZoneAt(x, y);
  if (zone >= 0 && (fGrid.Columns().Item(zone)->Capabilities() & kCapAutoFit)) {
    AutoFitColumn(zone);
    return;
  }
  switch (part) {
    case gpBody:
      if (ColumnOf(fDownColumn) && fDownRow >= 0 && fDownRow < fGrid.RowTotal() && fGrid.OnCellDblClick)
        fGrid.OnCellDblClick(&fGrid, fDownColumn, fDownRow);
      break;
    case gpHeader:
      if (ColumnOf(fDownColumn) && fGrid.OnHeaderDblClick) fGrid.OnHeaderDblClick(&fGrid, fDownColumn);
      break;
    case gpIndicator:
      // A double click on a row edge in the indicator fits that row's height.
      if (fGrid.Options().Contains(goRowResizing)) {
        const int row = fGrid.View().RowResizeZone(x, y);
        if (row >= 0) FitRowHeight(row);
      }
      break;
    default: break;
  }
}

void TGridPointer::AutoFitColumn(int column) {
  TNxCustomColumn& c = *fGrid.Columns().Item(column);
  // Only rows shown are measured, over all of RowTotal. With Padding 3 and a widest measure of 90
  // (extra included) the column becomes 96 wide; no text gives 2 * Padding + kAutoFitMinWidth.
  int widest = kAutoFitMinWidth;
  for (int r = 0; r < fGrid.RowTotal(); ++r)
    if (fGrid.RowShown(r)) widest = std::max(widest, TextWidth(c, DisplayText(column, r)) + kAutoFitTextExtra);
  c.SetWidth(2 * c.Padding() + widest);
}

// The row becomes as high as its tallest cell text (measured at its column's width), never lower
// than RowSize.
void TGridPointer::FitRowHeight(int row) {
  // Starting from RowSize keeps the result from going lower.
  int height = fGrid.RowSize();
  const TNxColumns& columns = fGrid.Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    TNxCustomColumn* c = columns.Item(i);
    TColumnDisplay* display = c->Display();
    if (!c->Visible() || !display) continue;
    const std::u16string text = DisplayText(i, row);
    if (text.empty()) continue;
    // The display's ClientRect is set to the cell first so MeasureText works at this column's
    // width; that rectangle stays set afterwards.
    display->ClientRect = fGrid.CellRect(i, row);
    height = std::max(height, display->MeasureText(text).Y + 2 * kRowFitMargin);
  }
  fGrid.SetRowHeight(row, height);
}

void TGridPointer::CloseEditor() {
  // The edit is applied before the editor is ended, so its value is kept.
  if (!fGrid.Editing()) return;
  fGrid.ApplyEditing();
  fGrid.EndEditing();
}

void TGridPointer::HeaderPress(TMouseButton button, int x) {
  if (button != mbLeft || fGrid.Designing()) return;
  const int column = ColumnAtX(x);
  // Set even for columns without coCanClick, so their headers can still be dragged through
  // HeaderMove.
  fDragCandidate = column;
  TNxCustomColumn* c = ColumnOf(column);
  if (!c || !c->Options().Contains(coCanClick)) return;
  fPressedHeader = column;
  // Every style object gets the pressed column, so whichever style paints shows it.
  for (int s = 0; s < kHeaderStyleCount; ++s)
    fGrid.View().Painter().StyleOf(static_cast<THeaderStyle>(s)).PressedColumn = column;
  RepaintHeader(column);
}

void TGridPointer::IndicatorPress(int x, int y) {
  // A row edge in the indicator starts a row resize; anywhere else the row under the pointer
  // becomes current.
  if (fGrid.Options().Contains(goRowResizing)) {
    const int row = fGrid.View().RowResizeZone(x, y);
    if (row >= 0) {
      StartRowResize(row);
      return;
    }
  }
  // Below the last row there is nothing to select.
  const int row = RowAt(x, y);
  if (row >= 0) fGrid.SetCurrentRow(row);
}

void TGridPointer::CellPress(TMouseButton button, TShiftState shift, int x, int y) {
  if (fGrid.Editing()) {
    // Read before ApplyEditing runs; an input-line edit is also accepted as a line before the
    // editor ends.
    const bool input = fGrid.fInputEditing;
    fGrid.ApplyEditing();
    if (input) fGrid.AcceptInputLine();
    fGrid.EndEditing();
  }
  if (fGrid.GridStyle() == gsReport) fGrid.EditingPart().SetInputLineActive(false);
  // Taken before SelectCell moves the current cell; CellRelease uses it for goSecondClickEdit.
  fClickedCurrent = fDownColumn == fGrid.CurrentColumn() && fDownRow == fGrid.CurrentRow();

  const int row = fDownRow;
  const bool validRow = row >= 0 && row < fGrid.RowTotal();
  // A left press clears earlier marks; other buttons keep them unless the rule below decides.
  bool clearMarks = button == mbLeft;
  // A right click on a marked row keeps the marks for the context menu; on another row it starts
  // afresh.
  if (validRow && button == mbRight && fGrid.Options().Contains(goMultiSelect) &&
      fGrid.Options().Contains(goSelectFullRow))
    clearMarks = !fGrid.RowSelected(row);
  // The input line is already deactivated here, but a press below the last row selects nothing.
  if (!validRow) return;
  fLastRowClicked = row;
  // A press outside any column, e.g. right of the last one, keeps the current column.
  const int column = ColumnOf(fDownColumn) ? fDownColumn : fGrid.CurrentColumn();

  if (Interactive(column) && BeforeEdit(column, row)) {
    if (TColumnPlay* play = PreparePlay(column, row)) {
      const TGridRect cell = fGrid.CellRect(column, row);
      // The behaviour gets the press in cell-local coordinates, before the selection changes.
      play->MouseDown(x - cell.Left, y - cell.Top);
    }
  }
  // Only the Shift, Alt and Ctrl bits of the shift state are passed on.
  fGrid.SelectCell(column, row, clearMarks, shift & (kShiftShift | kShiftAlt | kShiftCtrl));

  // A press in a partly visible last row brings the whole row into view.
  const TGridRect body = fGrid.BodyRect();
  if (fGrid.GridStyle() == gsReport) {
    if (fGrid.RowTop(row) + fGrid.RowHeight(row) > body.Bottom) fGrid.ScrollRowIntoView(row);
  } else if (fGrid.RowTop(row) + fGrid.SlideSize() > body.Bottom) {
    // In slide style a slide that reaches below the body scrolls the view by one line.
    fGrid.VertScrollBar().LineDown();
  }
}

// ---- cell behaviours

// A column's behaviour takes the pointer and keys when the column is edited through it or takes
// direct interaction (check boxes do, text columns do not).
bool TGridPointer::Interactive(int column) const {
  const TNxCustomColumn* c = ColumnOf(column);
  // No behaviour, or a read-only grid, means the pointer and keys are not handed to the column.
  if (!c || !c->Play() || fGrid.ReadOnly()) return false;
  return c->Options().Contains(coEditing) || (c->Capabilities() & capClickWithoutEditing);
}

bool TGridPointer::BeforeEdit(int column, int row) {
  bool accept = true;
  // The handler may clear `accept` to veto; without a handler the edit is allowed.
  if (fGrid.OnBeforeEdit) fGrid.OnBeforeEdit(&fGrid, column, row, accept);
  return accept;
}

// Tells the behaviour which cell the input is for. Row -1 is the column's input cell.
TColumnPlay* TGridPointer::PreparePlay(int column, int row) {
  TNxCustomColumn* c = ColumnOf(column);
  TColumnPlay* play = c ? c->Play() : nullptr;
  if (!play) return nullptr;
  // The row stored on the behaviour comes out as -1 for any row outside [0, RowTotal), which
  // ApplyPlayValue treats as the input cell.
  const bool validRow = row >= 0 && row < fGrid.RowTotal();
  TGridRect cell;
  if (validRow) {
    cell = fGrid.CellRect(column, row);
  } else {
    const TGridRect input = fGrid.InputRect();
    // The input cell is built from the column's screen left and the input band, InputSize high.
    cell = {ColumnLeft(*c), input.Top, ColumnLeft(*c) + c->Width(), input.Top + fGrid.InputSize()};
  }
  // A column has one behaviour for all its cells, so its cell, size, theme, value and change
  // handler are set afresh before each event.
  play->Col = column;
  play->Row = validRow ? row : -1;
  play->CellWidth = cell.Width();
  play->CellHeight = cell.Height();
  play->Themed = fGrid.View().Painter().Style().Themed;
  TCell* data = validRow ? fGrid.CellAt(column, row) : nullptr;
  // A body cell gives its boolean; the input cell is true only when its input value is exactly
  // "True".
  play->Value = data ? data->GetBoolean() : c->InputValue() == u"True";
  play->Text = play->Value ? u"True" : u"False";
  // Replaced on every call, so a change always goes to the cell prepared last.
  play->OnValueChange = [this](TColumnPlay* sender, int) { ApplyPlayValue(*sender); };
  return play;
}

// The value a behaviour produced goes into its cell as an accepted edit would.
void TGridPointer::ApplyPlayValue(TColumnPlay& play) {
  const int column = play.Col, row = play.Row;
  TNxCustomColumn* c = ColumnOf(column);
  if (!c) return;
  bool accept = true;
  // OnEditAccept sees the text form and may refuse the value.
  if (fGrid.OnEditAccept) fGrid.OnEditAccept(&fGrid, column, row, play.Text, accept);
  if (!accept) return;
  // Row -1 writes the column's input value instead of a cell.
  if (row < 0) {
    c->SetInputValue(play.Text);
    return;
  }
  // A row no longer in [0, RowTotal) is ignored.
  if (row >= fGrid.RowTotal()) return;
  fGrid.CellAt(column, row)->SetBoolean(play.Value);
  if (fGrid.OnAfterEdit) fGrid.OnAfterEdit(&fGrid, column, row, fGrid.CellText(column, row));
}

void TGridPointer::PlayLeave() {
  const TCellPos left = fPlayCell;
  // Cleared before MouseLeave runs, so the next body move over any cell counts as entering it.
  fPlayCell = {};
  if (!Interactive(left.Column)) return;
  if (TColumnPlay* play = ColumnOf(left.Column)->Play()) play->MouseLeave();
}

bool TGridPointer::PlayKey(int column, int row, char16_t key) {
  if (!Interactive(column)) return false;
  if (BeforeEdit(column, row)) {
    // The key counts as handled for an interactive column even when BeforeEdit refuses it.
    if (TColumnPlay* play = PreparePlay(column, row)) play->KeyPress(key);
  }
  return true;
}

// ---- moves

void TGridPointer::MouseMove(TShiftState shift, int x, int y) {
  // During roll scrolling or without columns moves are ignored. Below, a column drag wins over a
  // column resize, which wins over a row resize, which wins over a row move.
  if (fGrid.Rolling() || fGrid.Columns().Count() == 0) return;
  if (fDragBox.Active()) {
    // The drag box works in screen coordinates; without a host the client point is passed as it
    // is.
    if (fGrid.Host())
      fDragBox.PointerMoved(fGrid.Host()->ClientToScreen({x, y}));
    else
      fDragBox.PointerMoved({x, y});
    return;
  }
  if (fResizeColumn >= 0) {
    MoveColumnGuide(x);
    return;
  }
  if (fResizeRow >= 0) {
    MoveRowGuide(y);
    return;
  }
  if (fMovingRow >= 0) {
    TrackRowMove(x, y, true);
    return;
  }
  const TGridPart part = PartAt(x, y);
  const int zone = HeaderResizeZoneAt(x, y);
  // A resize zone also covers the few pixels right of the last column, which PartAt does not count
  // as header.
  if (part == gpHeader || zone >= 0) {
    HeaderMove(part, x, y, zone);
    return;
  }
  // Off the header: no header is hot, and its hint may show again on the way back.
  SetHotHeader(-1);
  fHintHeader = -1;
  // Leaving the body tells the last behaviour the pointer has gone.
  if (part != gpBody) PlayLeave();
  switch (part) {
    case gpFooter: FooterMove(x); break;
    case gpBody: BodyMove(x, y); break;
    case gpIndicator: IndicatorMove(x, y); break;
    default:
      HideHint();
      SetCursor(cursor::kDefault);
      break;
  }
}

bool TGridPointer::TracksHotHeaders() {
  switch (fGrid.HeaderStyle()) {
    // hsAuto tracks hot headers only when its style is themed.
    case hsAuto: return fGrid.View().Painter().Style().Themed;
    case hsOffice2007:
    case hsOffice2010:
    case hsVista: return true;
    default: return false;
  }
}

// The style objects always learn the hot column; headers are repainted only when the style shows
// it.
void TGridPointer::SetHotHeader(int column) {
  if (column == fHotHeader) return;
  const int old = fHotHeader;
  fHotHeader = column;
  for (int s = 0; s < kHeaderStyleCount; ++s)
    fGrid.View().Painter().StyleOf(static_cast<THeaderStyle>(s)).HotColumn = column;
  if (TracksHotHeaders()) {
    // RepaintHeader skips -1, so entering or leaving the header repaints just one column.
    RepaintHeader(old);
    RepaintHeader(column);
  }
}

void TGridPointer::HeaderMove(TGridPart part, int x, int y, int zone) {
  SetCursor(zone >= 0 ? cursor::kHorzSplit : cursor::kDefault);
  // A drag starts only while the left button is down since a header press, the grid and column
  // allow moving, and the pointer has left the kColumnDragThreshold square around the press.
  if (TNxCustomColumn* candidate = ColumnOf(fDragCandidate);
      candidate && fLeftDown && !fGrid.Options().Contains(goDisableColumnMoving) &&
      !candidate->Options().Contains(coDisableMoving) && OutsideSquare(fPressPoint, x, y, kColumnDragThreshold)) {
    StartColumnDrag();
    return;
  }
  // In a zone outside the header part there is no hot or hinted column.
  const int column = part == gpHeader ? ColumnAtX(x) : -1;
  SetHotHeader(column);
  // The hint is redone only when the column changes; the cell and footer trackers are reset so
  // those hints show again later.
  if (column != fHintHeader) {
    fHintHeader = column;
    fHintCell = {};
    fHintFooter = -1;
    const TNxCustomColumn* c = ColumnOf(column);
    if (c && !c->Header().Hint().empty() && fGrid.Host())
      fGrid.Host()->ShowHint(c->Header().Hint(), {ColumnLeft(*c), fGrid.HeaderSize() + kHintGap});
    else if (fGrid.Host())
      fGrid.Host()->HideHint();
  }
}

void TGridPointer::FooterMove(int x) {
  SetCursor(cursor::kDefault);
  const int column = ColumnAtX(x);
  // Staying over the same footer column leaves the hint as it is.
  if (column == fHintFooter) return;
  fHintFooter = column;
  fHintCell = {};
  const TNxCustomColumn* c = ColumnOf(column);
  if (!fGrid.Host()) return;
  if (c && !c->Footer().Hint().empty())
    fGrid.Host()->ShowHint(c->Footer().Hint(), {ColumnLeft(*c), fGrid.ClientRect().Bottom + kHintGap});
  else
    fGrid.Host()->HideHint();
}

void TGridPointer::BodyMove(int x, int y) {
  fHintFooter = -1;
  const TCellPos cell{ColumnAtX(x), RowAt(x, y)};
  const bool valid = ColumnOf(cell.Column) && cell.Row >= 0 && cell.Row < fGrid.RowTotal();
  // Moving to another cell first tells the behaviour of the old one that the pointer left.
  if (!(cell == fPlayCell)) {
    PlayLeave();
    fPlayCell = cell;
  }
  if (valid && Interactive(cell.Column) && BeforeEdit(cell.Column, cell.Row)) {
    if (TColumnPlay* play = PreparePlay(cell.Column, cell.Row)) {
      const TGridRect r = fGrid.CellRect(cell.Column, cell.Row);
      play->MouseMove(x - r.Left, y - r.Top);
    }
  }
  // A row move starts after a left press on a real body row once the pointer leaves the
  // kRowMoveThreshold square.
  if (fGrid.Options().Contains(goRowMoving) && fLeftDown && fDownPart == gpBody && fDownRow >= 0 &&
      fDownRow < fGrid.RowTotal() && OutsideSquare(fPressPoint, x, y, kRowMoveThreshold)) {
    StartRowMove();
    TrackRowMove(x, y, true);
    return;
  }
  if (!valid) {
    SetCursor(cursor::kDefault);
    HideHint();
    return;
  }
  // The column supplies the cursor over its cells.
  SetCursor(ColumnOf(cell.Column)->Cursor());
  CellHint(cell.Column, cell.Row);
}

// A text that does not fit its cell shows in full in a hint at the cell; other cells show the hint
// the application gives them.
void TGridPointer::CellHint(int column, int row) {
  // Recomputed only when the pointer enters another cell.
  if (fHintCell == TCellPos{column, row}) return;
  fHintCell = {column, row};
  platform::TGridHost* host = fGrid.Host();
  if (!host) return;
  TNxCustomColumn& c = *fGrid.Columns().Item(column);
  const TGridRect cell = fGrid.CellRect(column, row);
  if (c.Options().Contains(coShowTextFitHint)) {
    const std::u16string text = DisplayText(column, row);
    // If the text measures 95 and kAutoFitTextExtra were 8, 103 exceeds a width of 100 and the
    // full text is shown at the cell.
    if (TextWidth(c, text) + kAutoFitTextExtra > c.Width()) {
      host->ShowHint(text, {cell.Left, cell.Top});
      return;
    }
  }
  std::u16string hint;
  // Columns drawn with doCustomOnly never ask the application for a hint.
  if (c.DrawingOptions() != doCustomOnly && fGrid.OnCellHint) fGrid.OnCellHint(&fGrid, column, row, hint);
  if (!hint.empty())
    host->ShowHint(hint, {cell.Left, cell.Top});
  else
    host->HideHint();
}

void TGridPointer::IndicatorMove(int x, int y) {
  // A hint of the header, the footer or a cell left behind would stand for nothing here.
  HideHint();
  // A row edge shows the split cursor, a row the selection cursor, the space below the rows the
  // default one.
  if (fGrid.Options().Contains(goRowResizing) && fGrid.View().RowResizeZone(x, y) >= 0)
    SetCursor(cursor::kVertSplit);
  else if (RowAt(x, y) >= 0)
    SetCursor(cursor::kIndicatorSelect);
  else
    SetCursor(cursor::kDefault);
}

// ---- releases

void TGridPointer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Any release ends roll scrolling.
  if (fGrid.Rolling()) fGrid.RollEnd();
  const bool left = button == mbLeft;
  if (left) fLeftDown = false;
  // Only the left button ends a column drag; the drag box gets the release in screen coordinates.
  if (left && fDragBox.Active())
    fDragBox.PointerReleased(fGrid.Host() ? fGrid.Host()->ClientToScreen({x, y}) : TGridPoint{x, y});
  // Reset so moves after the release cannot pass a drag threshold.
  fPressPoint = {-1, -1};
  // Only the left button presses headers, so only its release clicks them.
  const int pressed = left ? fPressedHeader : -1;
  if (left) fDragCandidate = -1;

  // A row move is finished before the other modes are looked at.
  if (left && fMovingRow >= 0) FinishRowMove(x, y);
  // Ending a column resize neither finishes a row resize nor reports a header click.
  if (left && fResizeColumn >= 0) {
    FinishColumnResize();
  } else {
    if (left && fResizeRow >= 0) FinishRowResize();
    if (pressed >= 0) {
      ReleasePressedHeader();
      if (fGrid.OnHeaderClick) fGrid.OnHeaderClick(&fGrid, pressed);
    }
  }

  // Any other button just ends editing.
  if (!left) {
    fGrid.EndEditing();
    return;
  }
  if (fGrid.Columns().Count() == 0) return;
  switch (PartAt(x, y)) {
    case gpFooter: {
      const int column = ColumnAtX(x);
      if (ColumnOf(column) && fGrid.OnFooterClick) fGrid.OnFooterClick(&fGrid, column);
      break;
    }
    case gpHeader: {
      const int column = ColumnAtX(x);
      TNxCustomColumn* c = ColumnOf(column);
      // Sorting needs the release over the same header that was pressed; a sorted column flips
      // between ascending and descending, an unsorted one becomes sorted.
      if (!c || column != pressed || !c->Options().Contains(coCanSort)) break;
      if (c->Sorted())
        c->SetSortKind(c->SortKind() == skAscending ? skDescending : skAscending);
      else
        c->SetSorted(true);
      break;
    }
    case gpInput: {
      const int column = ColumnAtX(x);
      // Row -1 edits the column's input cell.
      if (ColumnOf(column)) fGrid.StartEditing(column, -1);
      break;
    }
    case gpBody: CellRelease(x, y); break;
    case gpNone:
      // Releasing outside every part drops the row marks when a mark anchor is set.
      if (fGrid.MarkAnchorActive()) fGrid.ClearRowSelection();
      break;
    default: break;
  }
}

void TGridPointer::CellRelease(int x, int y) {
  const int column = ColumnAtX(x);
  const int row = RowAt(x, y);
  const bool validRow = row >= 0 && row < fGrid.RowTotal();
  // Press and release must hit the same cell for a click, a behaviour release or the editor.
  const bool sameCell = column == fDownColumn && row == fDownRow;
  if (validRow && sameCell && fGrid.OnCellClick) fGrid.OnCellClick(&fGrid, column, row);
  if (!ColumnOf(column)) return;
  if (!validRow) {
    // Releasing below the last row drops the row marks when a mark anchor is set.
    if (fGrid.MarkAnchorActive()) fGrid.ClearRowSelection();
    return;
  }
  if (!sameCell) return;
  const TGridRect cell = fGrid.CellRect(column, row);
  if (Interactive(column) && BeforeEdit(column, row)) {
    if (TColumnPlay* play = PreparePlay(column, row)) play->MouseUp(x - cell.Left, y - cell.Top);
  }
  // Where the editor would go: the cell inside its grid lines.
  const auto& lines = fGrid.LineMetrics();
  // The editor area is the cell less its left 3-D line and its right grid line; a release on those
  // lines does not edit.
  const TGridRect editor{cell.Left + lines.Vertical3D, cell.Top, cell.Right - lines.VerticalLine, cell.Bottom};
  if (!Inside(editor, x, y)) return;
  // With goSecondClickEdit editing needs a press on the cell that was already current.
  if (fGrid.Options().Contains(goSecondClickEdit) && !fClickedCurrent) return;
  bool accept = true;
  // OnBeforeSelect may refuse the editing.
  if (fGrid.OnBeforeSelect) fGrid.OnBeforeSelect(&fGrid, column, row, accept);
  if (accept) fGrid.StartEditing(column, row);
}

void TGridPointer::MouseEntered() {
  if (fGrid.OnMouseEnter) fGrid.OnMouseEnter(&fGrid);
}

// Leaving the window ends behaviour hover, the hint and hot-header tracking.
void TGridPointer::MouseLeft() {
  if (fGrid.OnMouseLeave) fGrid.OnMouseLeave(&fGrid);
  PlayLeave();
  HideHint();
  EndHotTracking();
}

void TGridPointer::HideHint() {
  // All trackers reset, so the next hover anywhere shows its hint again.
  fHintHeader = fHintFooter = -1;
  fHintCell = {};
  if (fGrid.Host()) fGrid.Host()->HideHint();
}

void TGridPointer::EndHotTracking() { SetHotHeader(-1); }

// ---- column resize

void TGridPointer::StartColumnResize(int column) {
  const TNxCustomColumn& c = *fGrid.Columns().Item(column);
  // Two guides are kept: index 0 at the column's left edge stays put, index 1 at its right edge
  // follows the pointer.
  fResizeColumn = column;
  fResizeDelta = 0;
  const int left = ColumnLeft(c);
  const int height = fGrid.ClientRect().Bottom;
  ShowGuide({left, 0, left + 1, height});
  ShowGuide({left + c.Width(), 0, left + c.Width() + 1, height});
}

void TGridPointer::MoveColumnGuide(int x) {
  TNxCustomColumn* c = ColumnOf(fResizeColumn);
  if (!c) return;
  const bool fixed = c->Position() < fGrid.FixedCols();
  // The pointer position in column coordinates less the current right edge, but never below
  // MinWidth - Width. With Left 100, Width 80 and MinWidth 20, x = 150 gives -30 (width 50) and x
  // = 110 gives -70, raised to -60 (width 20).
  const int delta = std::max(x + (fixed ? 0 : fGrid.HorzPosition()) - c->Left() - c->Width(), c->MinWidth() - c->Width());
  if (delta == fResizeDelta) return;
  fResizeDelta = delta;
  // Only the moving guide is erased; the left one stays.
  if (fGuides.size() > 1) EraseGuide(1);
  const int right = ColumnLeft(*c) + c->Width() + delta;
  ShowGuide({right, 0, right + 1, fGrid.ClientRect().Bottom});
}

void TGridPointer::FinishColumnResize() {
  TNxCustomColumn* c = ColumnOf(fResizeColumn);
  const int delta = fResizeDelta;
  // Copied before erasing so the old strips can be repainted where they end up after the width
  // change.
  const std::vector<TGridRect> guides = fGuides;
  EraseGuides();
  fResizeColumn = -1;
  fResizeDelta = 0;
  if (!c) return;
  c->SetWidth(c->Width() + delta);
  // The width change scrolls what lies right of the column; old guide pixels may have moved along.
  for (TGridRect g : guides) {
    g.Left += delta;
    g.Right += delta;
    Invalidate(g);
  }
}

// ---- row resize

void TGridPointer::StartRowResize(int row) {
  // The guide starts on the row's bottom edge.
  fResizeRow = row;
  fRowGuideY = fGrid.RowTop(row) + fGrid.RowHeight(row);
  ShowGuide({0, fRowGuideY, fGrid.ClientRect().Right, fRowGuideY + 1});
}

void TGridPointer::MoveRowGuide(int y) {
  // The guide stays at least kMinRowHeight below the row's top.
  const int guide = std::max(y, fGrid.RowTop(fResizeRow) + kMinRowHeight);
  if (guide == fRowGuideY) return;
  // A row resize has a single guide, so all guides can be cleared.
  EraseGuides();
  fRowGuideY = guide;
  ShowGuide({0, guide, fGrid.ClientRect().Right, guide + 1});
}

void TGridPointer::FinishRowResize() {
  const int row = fResizeRow;
  const std::vector<TGridRect> guides = fGuides;
  EraseGuides();
  fResizeRow = -1;
  if (row < 0 || row >= fGrid.RowTotal()) return;
  // The new height is the guide's distance from the row's top; `difference` is how far everything
  // below moves.
  const int height = fRowGuideY - fGrid.RowTop(row);
  const int difference = height - fGrid.RowHeight(row);
  fGrid.SetRowHeight(row, height);
  for (TGridRect g : guides) {
    g.Top += difference;
    g.Bottom += difference;
    Invalidate(g);
  }
}

// ---- column drag

void TGridPointer::StartColumnDrag() {
  const int column = fDragCandidate;
  TNxCustomColumn& c = *fGrid.Columns().Item(column);
  // The header leaves its pressed look before the drag box takes over.
  ReleasePressedHeader();
  fDragCandidate = -1;
  fDropPosition = -1;
  HideHint();
  EndHotTracking();
  const int left = ColumnLeft(c);
  // The box covers the column's header cell, turned into screen coordinates when a host exists;
  // the mouse capture is released by EndColumnDrag.
  TGridRect screen{left, 0, left + c.Width(), fGrid.HeaderSize()};
  if (platform::TGridHost* host = fGrid.Host()) {
    const TGridPoint topLeft = host->ClientToScreen({screen.Left, screen.Top});
    screen = {topLeft.X, topLeft.Y, topLeft.X + c.Width(), topLeft.Y + fGrid.HeaderSize()};
    host->CaptureMouse();
  }
  fDragBox.Start(column, screen);
}

// The column under the pointer inside the header is the drop place; with goLockFixedCols a column
// neither leaves nor enters the fixed columns.
bool TGridPointer::DropTarget(const TGridPoint& client, int& position) {
  // A drop is allowed only inside the header on a column; `position` is the target's display
  // position, or -1.
  position = -1;
  const TNxCustomColumn* dragged = ColumnOf(fDragBox.Column());
  const TNxCustomColumn* target = Inside(fGrid.HeaderRect(), client.X, client.Y) ? ColumnOf(ColumnAtX(client.X)) : nullptr;
  if (!dragged || !target) return false;
  if (fGrid.Options().Contains(goLockFixedCols) &&
      (target->Position() < fGrid.FixedCols() || dragged->Position() < fGrid.FixedCols()))
    return false;
  position = target->Position();
  return true;
}

void TGridPointer::ColumnDragMoved(const TGridPoint& screen) {
  platform::TGridHost* host = fGrid.Host();
  const TGridPoint client = host ? host->ScreenToClient(screen) : screen;
  int position;
  if (!DropTarget(client, position)) {
    fDropPosition = -1;
    fDownArrow.Hide();
    fUpArrow.Hide();
    SetGlobalCursor(cursor::kColumnNoDrag);
    return;
  }
  fDropPosition = position;
  SetGlobalCursor(cursor::kDefault);
  // The arrows point at the edge the column would go to: the target's left edge when it moves
  // left, its right edge when it moves right.
  const TNxCustomColumn& target = *fGrid.Columns().PositionItem(position);
  const TNxCustomColumn& dragged = *fGrid.Columns().Item(fDragBox.Column());
  // Target left 200 and width 60: a column moving right points at 260, one moving left at 200.
  const int edge = ColumnLeft(target) + (position > dragged.Position() ? target.Width() : 0);
  const int left = edge - TDragArrow::kTipOffset;
  // One arrow sits just above the header, the other just below it.
  const TGridPoint above{left, -TDragArrow::kSize};
  const TGridPoint below{left, fGrid.HeaderSize()};
  fDownArrow.ShowAt(host ? host->ClientToScreen(above) : above);
  fUpArrow.ShowAt(host ? host->ClientToScreen(below) : below);
}

void TGridPointer::ColumnDropped(const TGridPoint& screen) {
  platform::TGridHost* host = fGrid.Host();
  const TGridPoint client = host ? host->ScreenToClient(screen) : screen;
  TNxCustomColumn* dragged = ColumnOf(fDragBox.Column());
  int position;
  const bool allowed = DropTarget(client, position);
  // Read before EndColumnDrag, while the drag box still knows the column.
  const bool inHeader = Inside(fGrid.HeaderRect(), client.X, client.Y);
  EndColumnDrag();
  if (dragged) {
    // Inside the header an allowed drop moves the column and a refused one changes nothing;
    // outside it the column is hidden when goCanHideColumn is set.
    if (inHeader) {
      if (allowed) dragged->SetPosition(position);
    } else if (fGrid.Options().Contains(goCanHideColumn)) {
      dragged->SetVisible(false);
    }
  }
  // The whole header band is repainted, since columns may have moved or vanished.
  if (fGrid.Options().Contains(goHeader)) Invalidate({0, 0, fGrid.ClientRect().Right, fGrid.HeaderSize()});
}

void TGridPointer::EndColumnDrag() {
  fDragBox.Cancel();
  fDownArrow.Hide();
  fUpArrow.Hide();
  fDropPosition = -1;
  if (fGrid.Host()) fGrid.Host()->ReleaseMouse();
  SetGlobalCursor(cursor::kDefault);
}

// ---- row move

void TGridPointer::StartRowMove() {
  // The row pressed in MouseDown is the one moved; no drop row is known yet.
  fMovingRow = fDownRow;
  fDropRow = -1;
  HideHint();
  SetGlobalCursor(cursor::kDrag);
}

int TGridPointer::DropMarkerY() {
  // One pixel above the drop row's top, except when the drop row is TopRow.
  return fGrid.RowTop(fDropRow) - (fDropRow != fGrid.TopRow() ? 1 : 0);
}

TGridRect TGridPointer::DropMarkerRect() {
  const int y = DropMarkerY();
  // A band 2 * kDropMarkHalfHeight + 1 high, centred on the marker line, across the body.
  return {0, y - kDropMarkHalfHeight, fGrid.BodyRect().Right, y + kDropMarkHalfHeight + 1};
}

void TGridPointer::TrackRowMove(int x, int y, bool scroll) {
  const TGridRect body = fGrid.BodyRect();
  // Sideways the pointer may leave the rows; the row under it is judged inside the body.
  const int row = RowAt(std::clamp(x, 0, std::max(body.Right - 1, 0)), y);
  if (row < 0) return;
  // The old marker's band is repainted before the new one is asked for.
  if (row != fDropRow) {
    if (fDropRow >= 0) Invalidate(DropMarkerRect());
    fDropRow = row;
    Invalidate(DropMarkerRect());
  }
  if (!scroll) return;
  const int before = fGrid.VertPosition();
  // Hovering the top row scrolls up and a row past the last fully visible one scrolls down, one
  // line per move.
  if (row == fGrid.TopRow())
    fGrid.VertScrollBar().LineUp();
  else if (row > fGrid.LastFullyVisibleRow())
    fGrid.VertScrollBar().LineDown();
  // The marker moved with the rows: draw it again where it belongs.
  if (fGrid.VertPosition() != before) fGrid.InvalidateBody();
}

void TGridPointer::FinishRowMove(int x, int y) {
  // A last track places the marker at the release without scrolling.
  TrackRowMove(x, y, false);
  const int from = fMovingRow;
  int target = fDropRow < 0 ? from : fDropRow;
  // Taking the row out first moves later rows up by one: from 2 dropped before row 5 gives target
  // 4.
  if (target > from) --target;
  EndRowMove();
  bool accept = true;
  if (fGrid.OnRowMove) fGrid.OnRowMove(&fGrid, from, target, accept);
  // The application may refuse; the source row is checked after the handler runs.
  if (!accept || from < 0 || from >= fGrid.RowTotal()) return;
  fGrid.MoveRowTo(from, target);
  if (fGrid.OnAfterRowMove) fGrid.OnAfterRowMove(&fGrid, from, target);
  fGrid.SetCurrentRow(target);
}

void TGridPointer::EndRowMove() {
  // The marker's area is repainted so it disappears.
  if (fDropRow >= 0) Invalidate(DropMarkerRect());
  fMovingRow = -1;
  fDropRow = -1;
  SetGlobalCursor(cursor::kDefault);
}

// ---- cancelling

void TGridPointer::ReleasePressedHeader() {
  const int column = fPressedHeader;
  // Nothing is pressed: no repaint.
  if (column < 0) return;
  fPressedHeader = -1;
  for (int s = 0; s < kHeaderStyleCount; ++s)
    fGrid.View().Painter().StyleOf(static_cast<THeaderStyle>(s)).PressedColumn = -1;
  RepaintHeader(column);
}

void TGridPointer::CancelDrag() {
  // Clears guides of either resize, then every other mode, the pressed header and the press state.
  if (fResizeColumn >= 0 || fResizeRow >= 0) EraseGuides();
  fResizeColumn = fResizeRow = -1;
  fResizeDelta = 0;
  if (fDragBox.Active()) EndColumnDrag();
  fDownArrow.Hide();
  fUpArrow.Hide();
  if (fMovingRow >= 0) EndRowMove();
  ReleasePressedHeader();
  fDragCandidate = -1;
  fLeftDown = false;
  fPressPoint = {-1, -1};
  SetGlobalCursor(cursor::kDefault);
  SetCursor(cursor::kDefault);
}

// ---- overlay and repaint

void TGridPointer::ShowGuide(const TGridRect& strip) {
  // The strip is drawn by PaintOverlay on the repaint this asks for.
  fGuides.push_back(strip);
  Invalidate(strip);
}

void TGridPointer::EraseGuide(size_t index) {
  // Repainted first so the strip's area is drawn again without it.
  Invalidate(fGuides[index]);
  fGuides.erase(fGuides.begin() + static_cast<std::ptrdiff_t>(index));
}

void TGridPointer::EraseGuides() {
  while (!fGuides.empty()) EraseGuide(fGuides.size() - 1);
}

void TGridPointer::Invalidate(const TGridRect& r) {
  // Without a host nothing is repainted; empty rectangles are skipped.
  if (fGrid.Host() && !r.IsEmpty()) fGrid.Host()->InvalidateRect(r);
}

void TGridPointer::RepaintHeader(int column) {
  const TNxCustomColumn* c = ColumnOf(column);
  // Hidden columns, -1 and a grid without header need no repaint.
  if (!c || !c->Visible() || !fGrid.Options().Contains(goHeader)) return;
  const int left = ColumnLeft(*c);
  Invalidate({left, 0, left + c->Width(), fGrid.HeaderSize()});
}

void TGridPointer::SetCursor(int id) {
  if (fGrid.Host()) fGrid.Host()->SetCursor(id);
}

void TGridPointer::SetGlobalCursor(int id) {
  if (fGrid.Host()) fGrid.Host()->SetGlobalCursor(id);
}

// Every paint covers `dirty` afresh, so inverting the guides there shows each exactly once.
void TGridPointer::PaintOverlay(platform::TCanvas& canvas, const TGridRect& dirty) {
  // Guides are inverted only inside the area just painted, so a strip partly covered by `dirty` is
  // inverted there only. The marker is two end blocks and a line across the body.
  const bool marker = fMovingRow >= 0 && fDropRow >= 0;
  if (fGuides.empty() && !marker) return;
  const TGridRect client = fGrid.ClientRect();
  // An empty `dirty` stands for the whole client area.
  const TGridRect area = dirty.IsEmpty() ? client : Intersection(dirty, client);
  if (area.IsEmpty()) return;
  canvas.SetClipRect(area);
  for (const TGridRect& g : fGuides) {
    const TGridRect r = Intersection(g, area);
    if (!r.IsEmpty()) canvas.InvertRect(r);
  }
  if (marker) {
    const int y = DropMarkerY();
    const int right = fGrid.BodyRect().Right;
    canvas.SetPenColor(kDropMarkerColor);
    canvas.SetBrushColor(kDropMarkerColor);
    canvas.FillRect({0, y - kDropMarkHalfHeight, kDropMarkWidth, y + kDropMarkHalfHeight + 1});
    canvas.FillRect({right - kDropMarkWidth, y - kDropMarkHalfHeight, right, y + kDropMarkHalfHeight + 1});
    canvas.Line(kDropLineInset, y, right - kDropLineInset, y);
  }
  canvas.ResetClip();
}

}  // namespace yl
