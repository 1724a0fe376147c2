/*
 * Holds a grid's rows in a TCells store and keeps the row cursors in step with it: the first and
 * last shown rows, TopRow, NewestRow and the current row. Each row operation changes the store,
 * corrects those cursors, scrolls or invalidates the affected band on the host, updates the scroll
 * range and then reports through OnDataChange. Painting work is skipped while painting is locked,
 * and the cell-text accessors turn out-of-range positions into no-ops. Footer formulas are
 * recomputed on demand from the cells.
 */
#include "grid/Grid.h"

#include <algorithm>
#include <set>

#include "core/Exception.h"
#include "core/Text.h"
#include "grid/CellConvert.h"
#include "grid/GridEditing.h"

namespace yl {

TNxGrid::TNxGrid(platform::TGridHost* host)
    : TNxCustomGrid(host), fCells(std::make_unique<TCells>(this, &Columns())) {
  // The store's default height starts at the grid's RowSize, and SetRowSize keeps the two matched
  // later.
  fCells->DefaultRowHeight = RowSize();
  fCells->OnCellChanged = [this](TCells*, int column, int row) { CellChanged(column, row); };
  fCells->OnCompare = [this](TCells*, TCell* cell1, TCell* cell2, int& compare) {
    if (OnCompare) OnCompare(this, cell1, cell2, compare);
  };
}

TNxGrid::~TNxGrid() {
  fDestroying = true;
  fCells.reset();
}

// ---- cells

TCell* TNxGrid::CellAt(int column, int row) { return fCells->CellAtPos(column, row); }

namespace {
// The grid's own bounds failure; it never leaves the cell-text operations.
class ECellOutOfBounds : public Exception {
public:
  using Exception::Exception;
};
}  // namespace

std::u16string TNxGrid::CellText(int column, int row) {
  // Only the local bounds exception is caught here; anything thrown by the cell itself still
  // propagates.
  try {
    if (row < 0 || row >= RowTotal() || !Columns().ValidIndex(column))
      throw ECellOutOfBounds("Cell out of bounds (" + std::to_string(column) + ", " + std::to_string(row) + ")");
    return CellAt(column, row)->GetText();
  } catch (const ECellOutOfBounds&) {
    return {};
  }
}

void TNxGrid::SetCellText(int column, int row, const std::u16string& text) {
  try {
    if (row < 0 || row >= RowTotal() || !Columns().ValidIndex(column))
      throw ECellOutOfBounds("Cell out of bounds (" + std::to_string(column) + ", " + std::to_string(row) + ")");
    CellAt(column, row)->SetText(text);
  } catch (const ECellOutOfBounds&) {
  }
}

void TNxGrid::CellChanged(int column, int row) {
  // While painting is locked, neither the redraw nor OnChange happens.
  if (PaintingLocked()) return;
  InvalidateCell(column, row);
  if (OnChange) OnChange(this, column, row);
}

// ---- row bookkeeping

int TNxGrid::FirstShownFrom(int row) const {
  // A negative start is clamped to 0. The result is also 0 when no row is shown, including for an
  // empty grid.
  for (int r = std::max(row, 0); r < RowTotal(); ++r)
    if (RowVisible(r)) return r;
  return 0;
}

int TNxGrid::LastShownAtOrBefore(int row) const {
  for (int r = std::min(row, RowTotal() - 1); r >= 0; --r)
    if (RowVisible(r)) return r;
  // Gives -1 when no row at or before `row` is shown.
  return -1;
}

void TNxGrid::RecomputeShownBounds() {
  fFirstShownRow = FirstShownFrom(0);
  fLastShownRow = LastShownAtOrBefore(RowTotal() - 1);
}

void TNxGrid::InvalidateGridLineBelow(int row) {
  const int line = LineMetrics().HorizontalLine;
  // Skips the work when horizontal lines have no width or the row lies outside [TopRow,
  // ViewEndRow).
  if (!Host() || line == 0 || row < TopRow() || row >= ViewEndRow()) return;
  const platform::TGridRect r = RowRect(row);
  if (r.Top >= BodyRect().Bottom) return;
  // Only the strip of line height at the row's bottom edge is redrawn.
  Host()->InvalidateRect({r.Left, r.Bottom - line, r.Right, r.Bottom});
}

void TNxGrid::ShiftRows(int row, int height, bool appearing, bool aboveView) {
  if (PaintingLocked()) return;
  const TLineMetrics& m = LineMetrics();
  // The shift includes the gap between rows: a height of 20 with RowGap 1 moves by 21 pixels.
  const int step = height + m.RowGap;
  if (aboveView) {
    // The rows in view keep their place; only the scroll position counts the change.
    if (appearing) {
      // Inserting above the view raises both TopRow and the position by one, so the same rows stay
      // on screen.
      ++fTopRow;
      VertScrollBar().SetPositionValue(VertPosition() + 1);
    } else if (VertPosition() > 0) {
      VertScrollBar().SetPositionValue(VertPosition() - 1);
    }
  } else if (Host()) {
    const platform::TGridRect body = BodyRect();
    // With no shown rows left, TopRow returns to 0 so the band starts at the body's top.
    if (fCells->ShownRowCount() == 0) fTopRow = 0;
    // The row at TopRow starts exactly at the body's top.
    const int top = row == fTopRow ? body.Top : RowTop(row);
    if (top < body.Bottom)
      Host()->ScrollBand(0, appearing ? step : -step, {0, top, ClientRect().Right, body.Bottom});
  }
  UpdateVertScrollBar();
}

// New rows take the places of filler rows, which are RowSize high: only their band changes on
// screen, and the filler below stays where it was. It moves when a new row has another height, and
// the caption of an empty grid goes with the first row: then everything down to the body's bottom
// changes (as it does below a new slide).
void TNxGrid::InvalidateAppendedRows(int first) {
  const platform::TGridRect body = BodyRect();
  const TLineMetrics& m = LineMetrics();
  const int top = RowTop(first);
  if (top >= body.Bottom) return;
  int bottom = body.Bottom;
  // This narrower band is tried only in report style, and only when there is no caption or more
  // rows are shown than were appended.
  if (GridStyle() == gsReport && (Caption().empty() || ShownRowTotal() > RowTotal() - first)) {
    int next = top;
    bool fillerStays = true;
    // Walks the appended rows until one reaches past the body or differs from RowSize. With
    // RowSize 18, gap 1 and top 100, two rows give next = 138, so bottom = min(body bottom, 138 −
    // Horizontal3D).
    for (int r = first; r < RowTotal() && next - m.Horizontal3D < body.Bottom && fillerStays; ++r) {
      const int height = RowHeight(r);
      fillerStays = height == RowSize();
      next += height + m.RowGap;
    }
    if (fillerStays) bottom = std::min(body.Bottom, next - m.Horizontal3D);
  }
  Host()->InvalidateRect({0, top, body.Right, bottom});
}

// ---- row operations

int TNxGrid::AppendRows(int count) {
  // A count below 1 leaves everything unchanged and returns the previous NewestRow.
  if (count < 1) return fNewestRow;
  const int oldTotal = RowTotal();
  fCells->AddRows(count);
  const int total = RowTotal();
  if (Options().Contains(goUseDefaultValues)) {
    // Default values go through SetCellText, so each filled cell also raises CellChanged.
    for (int r = oldTotal; r < total; ++r)
      for (int c = 0; c < Columns().Count(); ++c)
        if (!Columns().Item(c)->DefaultValue().empty()) SetCellText(c, r, Columns().Item(c)->DefaultValue());
  }
  if (!PaintingLocked() && Host()) {
    // With framed lines, the line under the former last row is redrawn too, since it no longer
    // closes the grid.
    if (GridLinesStyle() == lsFramed && Options().Contains(goGrid) && total > 1 && oldTotal > 0)
      InvalidateGridLineBelow(oldTotal - 1);
    InvalidateGridLineBelow(total - 1);
    // The band is redrawn only when the first new row falls inside the visible row range.
    if (oldTotal >= fTopRow && oldTotal < ViewEndRow()) InvalidateAppendedRows(oldTotal);
  }
  // The appended rows are taken as shown, so the last shown row is the last row.
  fNewestRow = fLastShownRow = total - 1;
  if (!PaintingLocked()) UpdateVertScrollBar();
  DataChanged(dcAddRow, fNewestRow);
  return fNewestRow;
}

void TNxGrid::RemoveAllRows() {
  fTopRow = 0;
  fCurrentColumn = 0;
  fCurrentRow = -1;
  // Any open editor is closed before its rows disappear.
  EditingPart().Close();
  fCells->ClearRows();
  fTopRow = fFirstShownRow = fLastShownRow = 0;
  VertScrollBar().SetPositionValue(0);
  if (Host()) {
    InvalidateBody();
    if (Options().Contains(goFooter)) Host()->InvalidateRect(FooterRect());
    if (Options().Contains(goIndicator)) Host()->InvalidateRect(IndicatorRect());
  }
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
}

void TNxGrid::InsertRowAt(int index) {
  // An index equal to RowTotal is allowed and inserts at the end.
  if (index < 0 || index > RowTotal()) RaiseListIndexError(index);
  EditingPart().Close();
  // A row inserted above the first shown row becomes the first one; TopRow follows it only while
  // the view is scrolled to the top.
  if (index < fFirstShownRow) {
    fFirstShownRow = index;
    if (VertPosition() == 0) fTopRow = fFirstShownRow;
  }
  fNewestRow = index;
  fCells->InsertRow(index);
  // A new row has the default height, or SlideSize in slides style, and it counts as above the
  // view when it lands before TopRow.
  ShiftRows(index, GridStyle() == gsSlides ? SlideSize() : RowSize(), true, index < fTopRow);
  // The current row follows its row down when the new one lands at or above it; with no current
  // row the first row becomes current.
  if (fCurrentRow == -1 || fCurrentRow >= index) SetCurrentRow(fCurrentRow + 1);
  if (fLastShownRow < index) fLastShownRow = index;
  UpdateVertScrollBar();
  DataChanged(dcInsertRow, index);
}

void TNxGrid::DeleteRowAt(int index) {
  TRow* row = fCells->RowAt(index);  // raises for a row outside the store
  EditingPart().Close();
  // The subtree follows the row contiguously, so deleting at index + 1 removes each descendant in
  // turn as the list closes up.
  const int descendants = fCells->DescendantCount(index);
  if (descendants > 0) {
    for (int k = 0; k < descendants; ++k) fCells->DeleteRow(index + 1);
    row->ChildCount = 0;
    RecomputeShownBounds();
    InvalidateAllParts();
  }
  // The parent loses one child.
  if (row->Parent) --row->Parent->ChildCount;
  // The height and visibility are read before the row leaves the store.
  const int height = GridStyle() == gsSlides ? SlideSize() : RowHeight(index);
  const bool shown = RowVisible(index);
  const bool aboveView = index < fTopRow;
  fCells->DeleteRow(index);
  if (shown) {
    if (index < fFirstShownRow) fFirstShownRow = FirstShownFrom(0);
    // When the deleted row lay before the last shown row, that index moves up by one; otherwise
    // the last shown row is searched for again from the end.
    if (index < fLastShownRow)
      --fLastShownRow;
    else
      fLastShownRow = LastShownAtOrBefore(RowTotal() - 1);
    if (index < fTopRow && fTopRow > 0) --fTopRow;
    ShiftRows(index, height, false, aboveView);
  }
  // A current row at or past the last shown row is deselected through OnDeselectCell, then placed
  // on the last shown row.
  if (fCurrentRow >= 0 && fCurrentRow >= fLastShownRow) {
    if (OnDeselectCell) OnDeselectCell(this, fCurrentColumn, fCurrentRow);
    fCurrentRow = fLastShownRow;
  }
  // With full-row selection, every selected row from TopRow down is redrawn; otherwise only the
  // current cell is.
  if (Options().Contains(goSelectFullRow)) {
    for (int r = fTopRow; r < RowTotal(); ++r)
      if (RowSelected(r)) InvalidateRow(r);
  } else {
    InvalidateCell(fCurrentColumn, fCurrentRow);
  }
  UpdateVertScrollBar();
  DataChanged(dcDeleteRow, index);
}

void TNxGrid::MoveRowTo(int from, int to) {
  // The whole control is redrawn and the editor closed even when `from` equals `to`.
  InvalidateAllParts();
  EditingPart().Close();
  if (from == to) return;
  const bool fromShown = RowVisible(from);
  const bool toShown = RowVisible(to);
  fCells->MoveRow(from, to);
  // Moving a row that is not shown leaves the shown bounds unchanged.
  if (!fromShown) return;
  if (to < from) {
    if (to < fFirstShownRow) fFirstShownRow = to;
    // The old last shown row is gone from `from`, so the search restarts there, backwards.
    if (from == fLastShownRow) fLastShownRow = LastShownAtOrBefore(from);
  } else {
    if (from == fFirstShownRow) fFirstShownRow = FirstShownFrom(from);
    if (to > fLastShownRow) fLastShownRow = to;
  }
  // The whole control was invalidated above; a row that came into view only changes the range.
  if (!toShown) UpdateVertScrollBar();
}

void TNxGrid::AddChildRow(int parent, bool asLast) {
  // With `asLast`, the child goes after the whole subtree: parent 2 with 3 descendants gives
  // position 6; otherwise it gives 3.
  const int position = asLast ? parent + fCells->DescendantCount(parent) + 1 : parent + 1;
  fCells->InsertChildRow(parent, position);
  fNewestRow = position;
  RecomputeShownBounds();
  // A child that is hidden, such as under a collapsed parent, only changes the scroll range.
  if (RowVisible(position)) ShiftRows(position, GridStyle() == gsSlides ? SlideSize() : RowSize(), true, position < fTopRow);
  else UpdateVertScrollBar();
}

void TNxGrid::ExpandRow(int row, bool expanded) {
  TRow* r = fCells->RowAt(row);
  if (r->ChildCount == 0 || r->Expanded == expanded) return;
  r->Expanded = expanded;
  const int descendants = fCells->DescendantCount(row);
  // Visits every row of the contiguous subtree after `row`.
  for (int i = row + 1; i <= row + descendants; ++i) {
    // Shown exactly when every ancestor up to `row` is expanded and shown.
    bool shown = r->Expanded && r->Shown;
    for (TRow* p = fCells->RowAt(i)->Parent; shown && p && p != r; p = p->Parent) shown = p->Expanded;
    fCells->SetRowShown(i, shown);
  }
  RecomputeShownBounds();
  InvalidateAllParts();
  UpdateVertScrollBar();
  if (OnExpand) OnExpand(this, row);
}

void TNxGrid::SortByColumn(int column, bool ascending) {
  TNxCustomColumn* col = Columns().Item(column);
  if (!col->Options().Contains(coCanSort)) return;
  EditingPart().Close();
  fSortedColumn = col;
  if (OnSortColumn) OnSortColumn(this, column, col->SortKind() == skAscending);
  // The current row is kept as a pointer so it can be found again after the rows are reordered.
  TRow* current = fCurrentRow >= 0 && fCurrentRow < RowTotal() ? fCells->RowAt(fCurrentRow) : nullptr;
  fCells->SortRows(column, col->SortType(), col->Options().Contains(coFullResort), !ascending);
  if (current) SetCurrentRow(fCells->IndexOfRow(current));
  if (fCurrentRow >= 0) ScrollRowIntoView(fCurrentRow);
  // TopRow: the row reached after skipping as many shown rows as the vertical position.
  int skipped = 0, top = 0;
  // For example, with VertPosition 2, row 0 hidden and rows 1–3 shown, rows 1 and 2 are skipped
  // and TopRow becomes 3. The loop never passes the last row.
  while (top < RowTotal() - 1 && (skipped < VertPosition() || !RowVisible(top))) {
    if (RowVisible(top)) ++skipped;
    ++top;
  }
  fTopRow = top;
  RecomputeShownBounds();
  InvalidateBody();
  if (Host() && Options().Contains(goIndicator)) Host()->InvalidateRect(IndicatorRect());
  if (OnAfterSort) OnAfterSort(this, column);
}

void TNxGrid::SortColumnRequested(TNxCustomColumn* column) {
  // A column whose SortKind is skAscending is sorted ascending.
  SortByColumn(column->Index(), column->SortKind() == skAscending);
}

// ---- marks and row properties

bool TNxGrid::RowSelected(int row) const {
  // A row out of range counts as not selected.
  return row >= 0 && row < RowTotal() && fCells->RowAt(row)->Selected;
}

void TNxGrid::SetRowSelected(int row, bool value) {
  if (row < 0 || row >= RowTotal()) return;
  TRow* r = fCells->RowAt(row);
  // No redraw is done when the mark does not change.
  if (r->Selected == value) return;
  r->Selected = value;
  InvalidateRow(row);
}

void TNxGrid::SelectRowRange(int from, int to, bool value) {
  // The range is clamped to existing rows. Marks are set silently and then redrawn as one band.
  from = std::max(from, 0);
  to = std::min(to, RowTotal() - 1);
  for (int r = from; r <= to; ++r) fCells->RowAt(r)->Selected = value;
  if (!Host() || from > to) return;
  const platform::TGridRect body = BodyRect();
  // The band starts at whichever is later, `from` or TopRow. If that is past `to`, the whole range
  // lies above the view and nothing is redrawn.
  const int top = std::max(from, fTopRow) <= to ? RowTop(std::max(from, fTopRow)) : body.Bottom;
  if (top < body.Bottom) {
    // The band includes the grid line under the last row and is cut off at the body's bottom.
    const int bottom = std::min(RowTop(to + 1) + LineMetrics().HorizontalLine, body.Bottom);
    Host()->InvalidateRect({0, top, body.Right, bottom});
  }
}

void TNxGrid::ClearRowSelection() {
  for (int r = 0; r < RowTotal(); ++r) SetRowSelected(r, false);
}

int TNxGrid::SelectedRowTotal() const {
  int count = 0;
  for (int r = 0; r < RowTotal(); ++r)
    if (fCells->RowAt(r)->Selected) ++count;
  return count;
}

int TNxGrid::RowPainterValue(int row) const { return fCells->RowAt(row)->PainterValue; }

bool TNxGrid::RowVisible(int row) const {
  const TRow* r = fCells->RowAt(row);
  // A row is shown only when it is visible and it is not hidden by a collapsed ancestor.
  return r->Visible && r->Shown;
}

void TNxGrid::SetRowVisible(int row, bool visible) {
  TRow* r = fCells->RowAt(row);
  if (r->Visible == visible) return;
  // The height is read before the visibility flag changes.
  const int height = GridStyle() == gsSlides ? SlideSize() : r->Height;
  fCells->SetRowVisibleFlag(row, visible);
  RecomputeShownBounds();
  // A row hidden by a collapsed ancestor changes nothing on screen.
  if (!r->Shown) return;
  if (row < fTopRow) {
    // Above the view nothing moves on screen; the position counts the shown rows above TopRow.
    VertScrollBar().SetPositionValue(VertPosition() + (visible ? 1 : -1));
    UpdateVertScrollBar();
  } else {
    ShiftRows(row, height, visible, false);
  }
}

int TNxGrid::RowHeight(int row) {
  int height = fCells->RowAt(row)->Height;
  // OnMeasuringRowHeight may change the value that is returned, without changing the stored
  // height.
  if (OnMeasuringRowHeight) OnMeasuringRowHeight(this, row, height);
  return height;
}

void TNxGrid::SetRowHeight(int row, int height) {
  TRow* r = fCells->RowAt(row);
  if (r->Height == height) return;
  const int difference = height - r->Height;
  r->Height = height;
  fCells->Touch();
  if (OnChangeRowHeight) OnChangeRowHeight(this, row, height);
  if (Host() && !PaintingLocked() && row >= fTopRow) {
    const platform::TGridRect body = BodyRect();
    // RowTop(row + 1) is taken as the new place of the rows below. For example, 20→30 with
    // RowTop(row + 1) = 150 gives oldBelow 140 and newBelow 150, so the rows from 140 scroll down
    // by 10.
    const int oldBelow = RowTop(row + 1) - difference;
    const int newBelow = oldBelow + difference;
    // The band holds where the rows below were and where they go (above, for a lower row).
    const int bandTop = std::min(oldBelow, newBelow);
    if (bandTop < body.Bottom) Host()->ScrollBand(0, difference, {0, bandTop, ClientRect().Right, body.Bottom});
    Host()->InvalidateRect({0, RowTop(row), ClientRect().Right, std::min(std::max(oldBelow, newBelow), body.Bottom)});
  }
  UpdateVertScrollBar();
}

void TNxGrid::SetRowSize(int v) {
  TNxCustomGrid::SetRowSize(v);
  // A size that is not positive is not passed on to the store.
  if (v > 0) fCells->DefaultRowHeight = v;
}

// ---- footers

void TNxGrid::RecalculateFooters(bool shownOnly) {
  for (int c = 0; c < Columns().Count(); ++c) {
    TColumnFooter& footer = Columns().Item(c)->Footer();
    const TFormulaKind kind = footer.FormulaKind();
    if (kind == fkNone) continue;
    // With no rows, every formula shows "0" and the formula value is left as it was.
    if (RowTotal() == 0) {
      footer.SetCaption(u"0");
      continue;
    }
    double value = 0;
    int counted = 0;
    std::set<std::string> distinct;
    for (int r = 0; r < RowTotal(); ++r) {
      if (shownOnly && !RowVisible(r)) continue;
      TCell* cell = CellAt(c, r);
      if (kind == fkDistinct) {
        std::string text = WideToNarrow(cell->GetText());
        // Only ASCII letters are lowered, so the distinct count ignores case just for A–Z.
        for (char& ch : text)
          if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        distinct.insert(std::move(text));
      } else if (kind == fkMaximum || kind == fkMinimum || kind == fkSum || kind == fkAverage) {
        const double v = cell->GetFloat();
        // The first counted cell starts the running value, so a minimum is not pulled down to 0.
        if (counted == 0)
          value = v;
        else if (kind == fkMaximum)
          value = std::max(value, v);
        else if (kind == fkMinimum)
          value = std::min(value, v);
        else
          value += v;
      }
      // Every visited row is counted, whatever the formula; the count and the average use this
      // total.
      ++counted;
    }
    switch (kind) {
      case fkAverage: value = counted > 0 ? value / counted : 0; break;
      case fkCount: value = counted; break;
      case fkDistinct: value = static_cast<double>(distinct.size()); break;
      case fkCustom:
        // A custom formula starts at 0 and takes whatever OnColumnFooterValue writes.
        value = 0;
        if (OnColumnFooterValue) OnColumnFooterValue(this, c, value);
        break;
      default: break;
    }
    // OnFooterCalculate may still adjust the value of any formula before it is shown.
    if (OnFooterCalculate) OnFooterCalculate(this, c, value);
    footer.SetCaption(cellconv::FloatToText(value));
    footer.SetFormulaValue(value);
  }
}

void TNxGrid::SetStartRowCount(int v) {
  // Negative or unchanged counts are ignored.
  if (v == fStartRowCount || v < 0) return;
  if (v > fStartRowCount) {
    AppendRows(v - fStartRowCount);
  } else {
    // Rows are deleted from the top, never more than exist: with a start count of 10, 7 rows and v
    // = 3, rows 0–3 go.
    const int excess = std::min(fStartRowCount, RowTotal()) - v;
    for (int k = 0; k < excess; ++k) DeleteRowAt(0);
  }
  fStartRowCount = v;
  InvalidateAllParts();
}

// ---- column notifications

void TNxGrid::ColumnStructureChanged(int kind, int index) {
  TNxCustomGrid::ColumnStructureChanged(kind, index);
  // The rest is skipped while there is no row store.
  if (!fCells) return;
  switch (kind) {
    case skColumnAdded:
      fCells->ColumnsChanged(ccColumnAdded, index);
      if (index != -1) DataChanged(dcAddColumn, index);
      break;
    case skColumnInserted:
      fCells->ColumnsChanged(ccColumnInserted, index);
      if (index != -1) DataChanged(dcInsertColumn, index);
      break;
    case skColumnRemoved:
      fCells->ColumnsChanged(ccColumnDeleted, index);
      // Removing the last column also removes every row.
      if (fCells->ColumnCount() == 0) RemoveAllRows();
      if (index != -1) DataChanged(dcDeleteColumn, index);
      break;
    case skColumnsCleared:
      fCells->ColumnsChanged(ccColumnsCleared, -1);
      RemoveAllRows();
      break;
    default: break;
  }
}

}  // namespace yl
