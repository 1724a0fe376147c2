#pragma once
// The row store: one cell per column in every row, stored column by column, plus one TRow record
// per row.
//
// Column lists grow with the columns: there is no fixed number of column slots.
//
// Invariants: every column list holds exactly RowCount() cells; the row list holds RowCount()
// records; the cell of column c in row r is item r of list c. The store owns all cells and rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grid/Cell.h"
#include "grid/GridTypes.h"
#include "grid/Row.h"

namespace yl {

class TNxColumns;
class TNxCustomColumn;
class TNxCustomGridControl;

// The column-change codes ColumnsChanged understands.
enum TColumnsChange : int {
  ccColumnAdded = 0,     // a column was added at the end
  ccColumnDeleted = 1,   // the column at index was deleted
  ccColumnsCleared = 2,  // all columns were removed
  ccColumnInserted = 3,  // a column was inserted at index
  ccColumnMoved = 4,     // the column moved from index to second index
};

class TCells {
public:
  using TCellChangedHook = std::function<void(TCells* sender, int column, int row)>;
  using TCompareHook = std::function<void(TCells* sender, TCell* cell1, TCell* cell2, int& compare)>;

  static constexpr int kDefaultRowHeight = 16;

  TCells(TNxCustomGridControl* grid, TNxColumns* columns);
  ~TCells();
  TCells(const TCells&) = delete;
  TCells& operator=(const TCells&) = delete;

  // Records (column, row) as the last looked-up position, then returns the cell. A row outside the
  // store raises EListError "List index out of bounds (%d)"; the column is not validated.
  TCell* CellAtPos(int column, int row);
  TRow* RowAt(int index) const;
  int IndexOfRow(const TRow* row) const;

  void AddRows(int count);
  void InsertRow(int index);
  void InsertChildRow(int parent, int position);
  // Frees the row's cells and record (the parent's child count and the descendants are the grid's).
  void DeleteRow(int index);
  void ClearRows();
  // List move semantics: the row taken out at `from` is put back at `to`.
  void MoveRow(int from, int to);
  void ExchangeRows(int i, int j);
  void SortRows(int column, TSortType sortType, bool fullResort, bool descending);

  int DescendantCount(int row) const;
  int DirectChildCount(int row) const;
  void SetRowShown(int row, bool shown);
  void SetRowVisibleFlag(int row, bool visible);

  void ColumnsChanged(int change, int index, int secondIndex = -1);

  // Called by TCell::Changed: reports the last looked-up position and invalidates the sort.
  void CellChanged(TCell* cell);

  int RowCount() const { return static_cast<int>(fRows.size()); }
  int ColumnCount() const { return static_cast<int>(fColumnLists.size()); }
  // Rows that are drawn (shown and visible).
  int ShownRowCount() const { return fShownRows; }
  int LastColumn() const { return fLastColumn; }
  int LastRow() const { return fLastRow; }
  TNxCustomGridControl* Grid() const { return fGrid; }
  TNxColumns* Columns() const { return fColumns; }

  // Counts changes that can move rows on screen (everything but appending and cell values).
  unsigned Version() const { return fVersion; }
  // Records such a change made directly on a TRow (its height).
  void Touch() { ++fVersion; }

  bool SortedValid() const { return fSortedValid; }
  int SortedColumn() const { return fSortedColumn; }
  bool SortedDescending() const { return fSortedDescending; }

  int DefaultRowHeight = kDefaultRowHeight;
  TCellChangedHook OnCellChanged;
  TCompareHook OnCompare;

private:
  enum class TCreatePath { Append, InsertRow, InsertColumn, InsertChild };
  using TColumnList = std::vector<std::unique_ptr<TCell>>;

  std::unique_ptr<TCell> CreateCell(int column, TCreatePath path);
  void CheckRow(int index) const;
  void FreeAll();
  int Compare(TSortType type, TCell* pivot, TCell* other);
  void QuickSort(int lo, int hi, TSortType type, bool descending);

  // A row's sort key while an alphabetic sort runs: its text's first code units packed with the
  // first one highest, and the text itself.
  static constexpr size_t kSortKeyUnits = 4;
  struct TSortKey {
    uint64_t Prefix;
    std::u16string_view Text;
  };
  static TSortKey SortKeyOf(std::u16string_view text);
  static int CompareKeys(const TSortKey& pivot, const TSortKey& other);

  TNxCustomGridControl* fGrid;
  TNxColumns* fColumns;
  std::vector<TColumnList> fColumnLists;
  std::vector<std::unique_ptr<TRow>> fRows;
  int fShownRows = 0;
  unsigned fVersion = 0;
  int fLastColumn = 0;
  int fLastRow = 0;
  bool fSortedValid = false;
  int fSortedColumn = -1;
  bool fSortedDescending = false;
  std::vector<TSortKey> fSortKeys;  // row by row, only during a keyed sort
  std::minstd_rand fRandom;  // pivot choice; deterministic like the runtime's unseeded generator
};

// The list error every out-of-range row index raises.
[[noreturn]] void RaiseListIndexError(int index);

}  // namespace yl
