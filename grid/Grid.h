#pragma once
// TNxCustomGrid carries the grid's pointer, keyboard and column-dragging handling; TNxGrid, the
// placed class, owns the row store and implements the row, cell, sort and tree operations.
#include <memory>
#include <string>

#include "grid/Cells.h"
#include "grid/CustomGrid.h"

namespace yl {

class TNxGrid : public TNxCustomGrid {
public:
  explicit TNxGrid(platform::TGridHost* host = nullptr);
  ~TNxGrid() override;

  TCells& Cells() { return *fCells; }
  const TCells& Cells() const { return *fCells; }

  // ---- rows and cells
  // Appends `count` empty rows and returns NewestRow; a count below 1 changes nothing.
  int AppendRows(int count) override;
  void RemoveAllRows();
  // Straight from the row store: an index outside raises "List index out of bounds (%d)".
  TCell* CellAt(int column, int row) override;
  // Out of range: no error, nothing changed, and CellText gives the empty text.
  std::u16string CellText(int column, int row) override;
  void SetCellText(int column, int row, const std::u16string& text) override;
  int RowTotal() const override { return fCells->RowCount(); }
  void InsertRowAt(int index);
  void DeleteRowAt(int index);
  void MoveRowTo(int from, int to) override;
  void AddChildRow(int parent, bool asLast);
  void ExpandRow(int row, bool expanded);
  void SortByColumn(int column, bool ascending);

  // ---- row marks and row properties
  bool RowSelected(int row) const override;
  void SetRowSelected(int row, bool value) override;
  void SelectRowRange(int from, int to, bool value) override;
  void ClearRowSelection() override;
  int SelectedRowTotal() const override;
  bool RowVisible(int row) const override;
  bool RowShown(int row) const override { return RowVisible(row); }
  int RowPainterValue(int row) const override;
  void SetRowVisible(int row, bool visible);
  int RowHeight(int row) override;
  void SetRowHeight(int row, int height) override;
  void SetRowSize(int v) override;

  // Computes the footer value of every column with a formula; with `shownOnly`, rows that are not
  // shown are skipped.
  void RecalculateFooters(bool shownOnly = false);

  int StartRowCount() const { return fStartRowCount; }
  void SetStartRowCount(int v);

protected:
  void ColumnStructureChanged(int kind, int index) override;
  void SortColumnRequested(TNxCustomColumn* column) override;
  int ShownRowTotal() const override { return fCells->ShownRowCount(); }
  unsigned RowsVersion() const override { return fCells->Version(); }

private:
  void CellChanged(int column, int row);
  // Moves the rows drawn from `row` down (appearing) or up by one row of `height` after a row was
  // inserted or deleted there. A row above the view (`aboveView`, judged before TopRow was
  // adjusted) moves nothing on screen; only the scroll position counts it.
  void ShiftRows(int row, int height, bool appearing, bool aboveView);
  void InvalidateGridLineBelow(int row);
  // The band of the rows appended from `first` on (the first of them in view).
  void InvalidateAppendedRows(int first);
  int FirstShownFrom(int row) const;
  int LastShownAtOrBefore(int row) const;
  void RecomputeShownBounds();
  void DataChanged(TDataChange change, int index) {
    if (OnDataChange) OnDataChange(this, change, index);
  }

  std::unique_ptr<TCells> fCells;
  int fStartRowCount = 0;
};

}  // namespace yl
