/*
 * Implements the grid's base behaviour: it forwards column-collection notifications to repaints
 * and scroll-bar updates, moves the current cell under the selection rules, and provides property
 * setters. The row operations answer neutrally here, so SelectCell and the repaint paths reach row
 * data only through the virtual calls a row-owning subclass overrides. The constructor wires the
 * column callbacks and the font's change handler, computes line metrics, and only then creates the
 * view. Callers batch changes with LockPainting/UnlockPainting. The last unlock repaints the body,
 * header and indicator and refreshes the vertical bar.
 */
#include "grid/GridControl.h"

#include <algorithm>

#include "grid/Cell.h"
#include "grid/Cells.h"
#include "grid/GridView.h"

namespace yl {

TNxCustomGridControl::TNxCustomGridControl(platform::TGridHost* host)
    : TNxScrollControl(host), fHost(host), fColumns(std::make_unique<TNxColumns>(this)) {
  // A page of rows may be smaller than the bars' usual least page: the last rows of a small view
  // must stay within the bar's reach.
  VertScrollBar().SetMinPageSize(1);
  // These lambdas capture this. They stay valid because fColumns owns the collection and destroys
  // it along with the control.
  fColumns->OnColumnChanged = [this](TNxCustomColumn* c, int code, int value) { ColumnChanged(c, code, value); };
  fColumns->OnStructureChanging = [this](int kind, int index) { ColumnStructureChanging(kind, index); };
  fColumns->OnStructureChanged = [this](int kind, int index) { ColumnStructureChanged(kind, index); };
  // Setting the flag again on each column that already follows the parent passes the change on to
  // it. Columns with their own font are left alone.
  fFont.OnChange = [this] {
    // Columns with ParentFont follow the grid's font.
    for (int i = 0; i < fColumns->Count(); ++i)
      if (fColumns->Item(i)->ParentFont()) fColumns->Item(i)->SetParentFont(true);
    InvalidateAllParts();
  };
  // With the default options (goHeader only, no goGrid), every line width stays zero.
  RecalculateLineMetrics();
  fView = std::make_unique<TNxGridView>(*this);
}

// This only raises the flag the columns read through ColumnsDestroying. Members are then destroyed
// in reverse declaration order, so fView goes before fColumns.
TNxCustomGridControl::~TNxCustomGridControl() { fDestroying = true; }

void TNxCustomGridControl::SetHost(platform::TGridHost* host) {
  // The scroll base and the view get the host even when it is null, so they drop the window
  // together with the grid.
  fHost = host;
  SetScrollHost(host);
  fView->Attach(host);
  if (!fHost) return;
  // Offsets come first because the horizontal bar's limit is where the columns end on the new
  // client width.
  fColumns->UpdateOffsets();
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
  InvalidateAllParts();
}

TCell* TNxCustomGridControl::CellAt(int column, int row) {
  RaiseListIndexError(row);  // no rows in a grid without a row store
}

// A column with ParentCellColor paints all of its cells in the column's colour. Otherwise the
// cell's own colour is used.
TColor TNxCustomGridControl::GetCellColor(int column, int row) {
  TCell* cell = CellAt(column, row);
  TNxCustomColumn* c = fColumns->ValidIndex(column) ? fColumns->Item(column) : nullptr;
  return c && c->ParentCellColor() ? c->Color() : cell->Color();
}

TColor TNxCustomGridControl::GetCellTextColor(int column, int row) { return CellAt(column, row)->TextColor; }

// ---- current cell

void TNxCustomGridControl::SetCurrentRow(int row) {
  // Row -1 is accepted and leaves no row current. An empty grid ignores every request.
  if (RowTotal() == 0) return;
  if (row < -1 || row >= RowTotal()) return;
  // Choosing a data row leaves the input line, so SelectCell takes the body path rather than the
  // input-line branch.
  fInputLineActive = false;
  SelectCell(fCurrentColumn, row, true, kShiftNone);
}

void TNxCustomGridControl::SetCurrentColumn(int column) {
  if (fColumns->Count() == 0 || !fColumns->ValidIndex(column)) return;
  SelectCell(column, fCurrentRow, true, kShiftNone);
}

void TNxCustomGridControl::RepaintCells(int oldColumn, int oldRow, int column, int row) {
  InvalidateCell(column, row);
  InvalidateCell(oldColumn, oldRow);
}

void TNxCustomGridControl::SelectCell(int column, int row, bool clearMarks, TShiftState shift) {
  bool accept = true;
  // The handler vetoes the move by clearing Accept. Nothing changes then, not even the marks.
  if (OnBeforeSelect) OnBeforeSelect(this, column, row, accept);
  if (!accept) return;

  const bool shiftHeld = shift & kShiftShift;
  const bool ctrlHeld = shift & kShiftCtrl;
  // A plain click after Ctrl/Shift marking drops every mark and resets to column 0 with no row.
  // The lock turns the per-row unmarking into one body repaint at the unlock. Because oldRow
  // becomes -1, rowChanged is true below.
  if (fMarkAnchorActive && clearMarks && !shiftHeld && !ctrlHeld) {
    LockPainting();
    ClearRowSelection();
    UnlockPainting();
    fMarkAnchorActive = false;
    fCurrentRow = -1;
    fCurrentColumn = 0;
  }
  // A disabled or out-of-range column refuses the move, even though the marks above may already be
  // gone.
  if (!fColumns->ValidIndex(column) || !fColumns->Item(column)->Enabled()) return;

  const int oldColumn = fCurrentColumn, oldRow = fCurrentRow;
  fCurrentColumn = column;
  fCurrentRow = row;
  const bool columnChanged = column != oldColumn, rowChanged = row != oldRow;
  if (columnChanged || rowChanged) {
    // The deselect event fires only for a cell that existed, so the first selection from row -1
    // fires none.
    const bool oldValid = fColumns->ValidIndex(oldColumn) && oldRow >= 0 && oldRow < RowTotal();
    if (oldValid && OnDeselectCell) OnDeselectCell(this, oldColumn, oldRow);
    if (fEditing) EndEditing();
  }
  if (fAutoScroll && row >= 0 && row < RowTotal()) ScrollRowIntoView(row);

  // On the input line, only the input-rect strips of the new and old columns are repainted. Row
  // marks and OnSelectCell are skipped.
  if (fInputLineActive) {
    if (columnChanged) {
      if (OnInputSelectCell) OnInputSelectCell(this, column);
      if (fHost) {
        const platform::TGridRect input = InputRect();
        for (int c : {column, oldColumn}) {
          if (!fColumns->ValidIndex(c)) continue;
          const TNxCustomColumn* col = fColumns->Item(c);
          // Column Left is in content pixels. Subtracting HorzPosition turns it into client x.
          fHost->InvalidateRect({col->Left() - HorzPosition(), input.Top, col->Left() - HorzPosition() + col->Width(), input.Bottom});
        }
      }
    }
    return;
  }
  if (RowTotal() == 0) return;

  // Cell-select mode. On a row change, report style repaints only the two indicator cells and the
  // other styles repaint both whole rows. Then both cells are repainted.
  if (!fOptions.Contains(goSelectFullRow)) {
    if (columnChanged || rowChanged) {
      if (rowChanged) {
        if (fGridStyle == gsReport) {
          InvalidateIndicatorCell(row);
          InvalidateIndicatorCell(oldRow);
        } else {
          InvalidateRow(row);
          InvalidateRow(oldRow);
        }
      }
      RepaintCells(oldColumn, oldRow, column, row);
    }
    if (OnSelectCell) OnSelectCell(this, column, row);
    return;
  }

  if (fOptions.Contains(goMultiSelect)) {
    // Ctrl alone toggles the clicked row's mark and makes that row the anchor for a later Shift
    // range. Other marks stay.
    if (ctrlHeld && !shiftHeld) {
      fSelectionAnchor = row;
      fMarkAnchorActive = true;
      SetRowSelected(row, !RowSelected(row));
      if (rowChanged) InvalidateRow(oldRow);
      if (OnSelectCell) OnSelectCell(this, column, row);
      return;
    }
    // Example with 10 rows, anchor 2, row 5 and no Ctrl: rows 0-1 and 6-9 are unmarked and rows
    // 2-5 marked. With anchor 7 and row 3: rows 0-2 and 8-9 are unmarked and rows 3-7 marked.
    // Holding Ctrl as well only adds the range. The anchor itself does not move.
    if (shiftHeld) {
      fMarkAnchorActive = true;
      const int last = RowTotal() - 1;
      if (fSelectionAnchor < row) {
        if (!ctrlHeld) {
          SelectRowRange(0, fSelectionAnchor - 1, false);
          SelectRowRange(row + 1, last, false);
        }
        SelectRowRange(fSelectionAnchor, row, true);
      } else {
        if (!ctrlHeld) {
          SelectRowRange(0, row - 1, false);
          SelectRowRange(fSelectionAnchor + 1, last, false);
        }
        SelectRowRange(row, fSelectionAnchor, true);
      }
      if (rowChanged) {
        InvalidateRow(row);
        InvalidateRow(oldRow);
      }
      if (OnSelectCell) OnSelectCell(this, column, row);
      return;
    }
  }

  // Single-row path. On the same row, only a column change under aoIndicateSelectedCell needs
  // repainting. On a new row, the old row is unmarked unless Ctrl/Shift marks are still active.
  if (!rowChanged) {
    if (fAppearanceOptions.Contains(aoIndicateSelectedCell) && columnChanged) RepaintCells(oldColumn, oldRow, column, row);
  } else if (!fMarkAnchorActive) {
    SetRowSelected(oldRow, false);
  }
  SetRowSelected(row, true);
  fSelectionAnchor = row;
  // While locked, the final unlock repaints the whole body, so per-row invalidation is skipped.
  if (!PaintingLocked()) {
    InvalidateRow(row);
    InvalidateRow(oldRow);
  }
  if (OnSelectCell) OnSelectCell(this, column, row);
}

void TNxCustomGridControl::UnlockPainting() {
  // Unbalanced unlocks are ignored. Only the unlock that brings the count to zero repaints, and it
  // repaints whole parts rather than tracking what changed. The vertical bar is refreshed because
  // rows may have come or gone meanwhile.
  if (fUpdateLock == 0) return;
  if (--fUpdateLock > 0) return;
  InvalidateBody();
  if (fHost) {
    if (fOptions.Contains(goHeader)) fHost->InvalidateRect(HeaderRect());
    if (fOptions.Contains(goIndicator)) fHost->InvalidateRect(IndicatorRect());
  }
  UpdateVertScrollBar();
}

void TNxCustomGridControl::EndEditing() {
  // This clears the editing state and sets the indexes to -1 without repainting.
  fEditing = false;
  fInputEditing = false;
  fEditingColumn = fEditingRow = -1;
  fInputColumn = -1;
}

// ---- column notifications

void TNxCustomGridControl::ColumnStructureChanging(int kind, int index) {
  // Any change in the column count closes the editor, because the edited column index may no
  // longer name the same column. The sorted-column pointer is dropped before its column is removed
  // or cleared.
  if (kind == skColumnRemoved || kind == skColumnInserted || kind == skColumnsCleared) EndEditing();
  if (kind == skColumnsCleared || (kind == skColumnRemoved && fColumns->ValidIndex(index) &&
                                   fColumns->Item(index) == fSortedColumn))
    fSortedColumn = nullptr;
}

void TNxCustomGridControl::ColumnStructureChanged(int kind, int index) {
  // The whole window is repainted because every column right of the change may have moved.
  UpdateHorzScrollBar();
  if (fHost) fHost->InvalidateAll();
}

void TNxCustomGridControl::ColumnChanged(TNxCustomColumn* column, int code, int value) {
  const int index = column->Index();
  switch (code) {
    case ccPosition:
      // The collection reports the move with the old position; the setter's own report has none.
      if (value >= 0 && OnColumnMove) OnColumnMove(this, index, value, column->Position());
      if (fHost) fHost->InvalidateAll();
      break;
    case ccVisible:
      UpdateHorzScrollBar();
      if (fHost) fHost->InvalidateAll();
      break;
    case ccWidth:
      // Here value is the new width minus the old. Example: left 100, width now 80, value -20.
      // Then newRight is 180 and oldRight is 200. The band from 180 to the client's right shifts
      // 20 pixels left, and 100..200 is repainted. If the last visible edge ends at 400, the
      // repaint from min(400, 420) = 400 clears the pixels dragged in from beyond the columns.
      if (!PaintingLocked() && fHost && column->Visible()) {
        const platform::TGridRect client = ClientRect();
        const bool fixed = column->Position() < FixedCols();
        const int left = column->Left() - (fixed ? 0 : HorzPosition());
        const int newRight = left + column->Width();
        const int oldRight = newRight - value;
        // In slides style the scroll and repaints stop at the header's bottom.
        const int bottom = fGridStyle == gsSlides ? HeaderRect().Bottom : client.Bottom;
        // The columns to the right move with the edge; the band holds where they were and where
        // they go, so a narrower column pulls them left instead of leaving their old pixels behind.
        fHost->ScrollBand(value, 0, {std::min(oldRight, newRight), 0, client.Right, bottom});
        // The column itself: its header and cell texts are laid out on its width.
        fHost->InvalidateRect({left, 0, std::max(oldRight, newRight), bottom});
        // The blank past the last column belongs to the window's edge, not to the columns: what
        // the move brought along from there is painted afresh.
        int end = newRight;
        for (int i = 0; i < fColumns->Count(); ++i) {
          const TNxCustomColumn* c = fColumns->Item(i);
          if (c->Visible()) end = std::max(end, c->Left() + c->Width() - (c->Position() < FixedCols() ? 0 : HorzPosition()));
        }
        fHost->InvalidateRect({std::min(end, end - value), 0, client.Right, bottom});
      }
      // The event and the bar update happen even when painting is locked or the column is hidden,
      // since the total width changed either way.
      if (OnColumnResize) OnColumnResize(this, index);
      UpdateHorzScrollBar();
      break;
    case ccAppearance:
      RepaintColumnPart(column, rpHeader);
      if (fAppearanceOptions.Contains(aoIndicateSortedColumn)) RepaintColumnPart(column, rpCells);
      if (column == fSortedColumn) fSortedColumn = nullptr;
      break;
    case ccSlide:
      if (fHost) fHost->InvalidateAll();
      if (OnSlideChange) OnSlideChange(this, index);
      break;
    case ccSortedOn:
    case ccSortType:
      RepaintColumnPart(column, rpHeader);
      // A sort is requested only when the column reports Sorted. The base SortColumnRequested does
      // nothing.
      if (column->Sorted()) SortColumnRequested(column);
      break;
    case ccSortedOff:
      RepaintColumnPart(column, rpHeader);
      break;
    case ccInputValue:
      if (fHost && fOptions.Contains(goInput)) fHost->InvalidateRect(InputRect());
      break;
    default: break;
  }
}

void TNxCustomGridControl::RepaintColumnPart(TNxCustomColumn* column, int code) {
  // Each part is repainted as a strip over the column's client x-range, and fixed columns ignore
  // the horizontal scroll. Parts switched off in fOptions are skipped. Unknown codes repaint the
  // column's full client height.
  if (!fHost || !column->Visible()) return;
  const bool fixed = column->Position() < FixedCols();
  const int left = column->Left() - (fixed ? 0 : HorzPosition());
  const int right = left + column->Width();
  const platform::TGridRect client = ClientRect();
  auto strip = [&](const platform::TGridRect& area) { fHost->InvalidateRect({left, area.Top, right, area.Bottom}); };
  switch (code) {
    case rpCaption:
      if (fOptions.Contains(goHeader)) strip(HeaderRect());
      if (fOptions.Contains(goFooter)) strip(FooterRect());
      break;
    case rpCells: strip(BodyRect()); break;
    case rpFooter:
      if (fOptions.Contains(goFooter)) strip(FooterRect());
      break;
    case rpHeader:
      if (fOptions.Contains(goHeader)) strip(HeaderRect());
      break;
    default: strip(client); break;
  }
}

// ---- properties

void TNxCustomGridControl::RecalculateLineMetrics() {
  // Without goGrid every width stays zero. Example: lsHorizontalOnly with ao3DGridLines gives no
  // vertical lines and Horizontal3D = HorizontalLine = 1. That makes RowGap 2 pixels.
  fLines = {};
  if (!fOptions.Contains(goGrid)) return;
  // lsActiveHorzOnly counts as horizontal-only for the metrics.
  const bool horizontalOnly = fGridLinesStyle == lsHorizontalOnly || fGridLinesStyle == lsActiveHorzOnly;
  const bool verticalOnly = fGridLinesStyle == lsVerticalOnly;
  const bool threeD = fAppearanceOptions.Contains(ao3DGridLines);
  fLines.Vertical3D = !horizontalOnly && threeD ? 1 : 0;
  fLines.Horizontal3D = !verticalOnly && threeD ? 1 : 0;
  fLines.VerticalLine = !horizontalOnly ? 1 : 0;
  fLines.HorizontalLine = !verticalOnly ? 1 : 0;
  fLines.RowGap = fLines.Horizontal3D + fLines.HorizontalLine;
}

void TNxCustomGridControl::InvalidateAllParts() {
  if (fHost) fHost->InvalidateAll();
}

void TNxCustomGridControl::SetAppearanceOptions(TAppearanceOptions v) {
  fAppearanceOptions = v;
  RecalculateLineMetrics();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetBorderStyle(TBorderStyle v) {
  fBorderStyle = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetCaption(const std::u16string& v) {
  fCaption = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetEnableVisualStyles(bool v) {
  fEnableVisualStyles = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetFixedCols(int v) {
  // The fixed-column count lives in the column collection, which reports it back through
  // FixedCols.
  fColumns->SetFixedCols(v);
  InvalidateAllParts();
}

void TNxCustomGridControl::SetFooterSize(int v) {
  fFooterSize = v;
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetGridStyle(TGridStyle v) {
  fGridStyle = v;
  fColumns->UpdateOffsets();
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetGridLinesColor(TColor v) {
  fGridLinesColor = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetGridLinesStyle(TGridLinesStyle v) {
  fGridLinesStyle = v;
  RecalculateLineMetrics();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetHeaderSize(int v) {
  fHeaderSize = v;
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetHeaderStyle(THeaderStyle v) {
  fHeaderStyle = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetHideScrollBar(bool v) {
  // Auto-hiding changes only the bar, so the bar is updated without repainting the grid.
  VertScrollBar().SetAutoHide(v);
  UpdateVertScrollBar();
}

void TNxCustomGridControl::SetHighlightedTextColor(TColor v) {
  fHighlightedTextColor = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetInactiveSelectionColor(TColor v) {
  fInactiveSelectionColor = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetInputSize(int v) {
  fInputSize = v;
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetOptions(TGridOptions v) {
  // Options can switch the grid lines, indicator, header and footer. So the line metrics, column
  // offsets and both bars are refreshed, in that order, before the repaint.
  fOptions = v;
  RecalculateLineMetrics();
  fColumns->UpdateOffsets();
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetRowSize(int v) {
  // Zero or negative sizes are ignored, so every default row stays at least one pixel high.
  if (v <= 0) return;
  fRowSize = v;
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetSelectionColor(TColor v) {
  fSelectionColor = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetSlidesOptions(TSlideOptions v) {
  fSlidesOptions = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetSlideSelectionColor(TColor v) {
  fSlideSelectionColor = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetSlideSize(int v) {
  fSlideSize = v;
  UpdateVertScrollBar();
  InvalidateAllParts();
}

void TNxCustomGridControl::SetSortedStyle(TSortedStyle v) {
  fSortedStyle = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetColor(TColor v) {
  fColor = v;
  InvalidateAllParts();
}

void TNxCustomGridControl::SetEnabled(bool v) {
  // Both bars are refreshed because ScrollControlEnabled reads fEnabled.
  fEnabled = v;
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
  InvalidateAllParts();
}

}  // namespace yl
