/*
 * Stores the grid's cells column by column beside a list of row records, and keeps every column
 * list and the row list in step on each add, insert, move, exchange, delete and clear. CreateCell
 * picks each new cell's class from its column's cell kind and the path that created it, then
 * copies the column's font and colour. Structural changes raise fVersion, and most of them clear
 * fSortedValid. fShownRows counts rows that are both Shown and Visible. SortRows either reverses a
 * valid sort in place or runs a quicksort that moves whole rows through ExchangeRows, comparing
 * either cells or prebuilt text keys.
 */
#include "grid/Cells.h"

#include <algorithm>

#include "core/Exception.h"
#include "core/Format.h"
#include "core/Text.h"
#include "grid/Column.h"
#include "grid/Columns.h"

namespace yl {

void RaiseListIndexError(int index) { throw EListError(Format("List index out of bounds (%d)", index)); }

namespace {

// Cell-kind codes a column may ask for; any other code makes text cells.
enum TCellKind : uint8_t {
  ckIncrement = 0,
  ckBoolean = 1,
  ckDateTime = 3,
  ckFloat = 4,
  ckGuid = 6,
  ckInteger = 7,
  ckVirtual = 11,
};

template <typename T>
int ThreeWay(const T& a, const T& b) {
  // Uses only operator<, so it also orders vectors lexicographically, which the stIP sort needs.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Lowers only ASCII letters; every other character compares by its narrowed value.
std::string LowerAscii(const std::u16string& text) {
  std::string s = WideToNarrow(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// An address "a.b.c.d": the decimal digits of each dot-separated part make one number (other
// characters are skipped); a part without digits raises the conversion error.
std::vector<int64_t> AddressParts(const std::u16string& text) {
  std::vector<int64_t> parts;
  int64_t value = 0;
  bool digits = false;
  // Closes one part. finish runs once more after the loop, so an empty text or a trailing dot
  // throws.
  auto finish = [&] {
    if (!digits) throw EConvertError("'" + WideToNarrow(text) + "' is not a valid integer value");
    parts.push_back(value);
    value = 0;
    digits = false;
  };
  for (char16_t c : text) {
    if (c == u'.') {
      finish();
    } else if (c >= u'0' && c <= u'9') {
      value = std::min<int64_t>(value * 10 + (c - u'0'), INT32_MAX);
      digits = true;
    }
  }
  finish();
  return parts;
}

}  // namespace

TCells::TCells(TNxCustomGridControl* grid, TNxColumns* columns) : fGrid(grid), fColumns(columns) {}

TCells::~TCells() { FreeAll(); }

// Raises the version and drops the cells and rows, but keeps the column lists, so ColumnCount
// stays the same. ColumnsChanged clears the lists itself before calling this when all columns go.
void TCells::FreeAll() {
  ++fVersion;
  for (auto& list : fColumnLists) list.clear();
  fRows.clear();
  fShownRows = 0;
}

void TCells::CheckRow(int index) const {
  if (index < 0 || index >= RowCount()) RaiseListIndexError(index);
}

TCell* TCells::CellAtPos(int column, int row) {
  // The position is recorded before the checks, so even a lookup that throws changes the position
  // CellChanged reports.
  fLastColumn = column;
  fLastRow = row;
  CheckRow(row);
  // A column outside the store would read past the lists; it fails like a row does.
  if (column < 0 || column >= ColumnCount()) RaiseListIndexError(column);
  return fColumnLists[static_cast<size_t>(column)][static_cast<size_t>(row)].get();
}

TRow* TCells::RowAt(int index) const {
  CheckRow(index);
  return fRows[static_cast<size_t>(index)].get();
}

// Linear search by identity; returns -1 when the row is not in the store.
int TCells::IndexOfRow(const TRow* row) const {
  for (size_t i = 0; i < fRows.size(); ++i)
    if (fRows[i].get() == row) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TCell> TCells::CreateCell(int column, TCreatePath path) {
  TNxCustomColumn* col = fColumns->Item(column);
  std::unique_ptr<TCell> cell;
  // Increment cells appear only when rows are appended or child rows inserted; a plain row insert
  // gives that column an integer cell. Guid cells appear only on append and column insert;
  // elsewhere the column gets text cells.
  switch (col->CellKind()) {
    case ckIncrement:
      if (path == TCreatePath::Append || path == TCreatePath::InsertChild)
        cell = std::make_unique<TIncrementCell>(this);
      else
        cell = std::make_unique<TIntegerCell>(this);
      break;
    case ckBoolean: cell = std::make_unique<TBooleanCell>(this); break;
    case ckDateTime: cell = std::make_unique<TDateTimeCell>(this); break;
    case ckFloat: cell = std::make_unique<TFloatCell>(this); break;
    case ckGuid:
      if (path == TCreatePath::Append || path == TCreatePath::InsertColumn)
        cell = std::make_unique<TGuidCell>(this);
      else
        cell = std::make_unique<TStringCell>(this);
      break;
    case ckInteger: cell = std::make_unique<TIntegerCell>(this); break;
    case ckVirtual: cell = std::make_unique<TVirtualCell>(this, col); break;
    default: cell = std::make_unique<TStringCell>(this); break;
  }
  // Child-row cells copy the font colour too, like every other creation path.
  cell->FontStyle = col->Font().Style();
  cell->SetColor(col->Color());
  cell->TextColor = col->Font().Color();
  // The flag is cleared after SetColor, so every new cell starts without it.
  cell->Flags &= static_cast<uint8_t>(~TCell::kQuietColorFlag);
  return cell;
}

// Appending leaves fVersion alone but invalidates the sort. Each new row is added to fShownRows
// without checking its flags.
void TCells::AddRows(int count) {
  for (int n = 0; n < count; ++n) {
    auto row = std::make_unique<TRow>();
    row->Height = DefaultRowHeight;
    fRows.push_back(std::move(row));
    ++fShownRows;
    for (int c = 0; c < ColumnCount(); ++c)
      fColumnLists[static_cast<size_t>(c)].push_back(CreateCell(c, TCreatePath::Append));
  }
  fSortedValid = false;
}

void TCells::InsertRow(int index) {
  ++fVersion;
  // index may equal RowCount, which appends the row.
  if (index < 0 || index > RowCount()) RaiseListIndexError(index);
  for (int c = 0; c < ColumnCount(); ++c) {
    auto& list = fColumnLists[static_cast<size_t>(c)];
    list.insert(list.begin() + index, CreateCell(c, TCreatePath::InsertRow));
  }
  auto row = std::make_unique<TRow>();
  row->Height = DefaultRowHeight;
  fRows.insert(fRows.begin() + index, std::move(row));
  ++fShownRows;
  fSortedValid = false;
}

void TCells::InsertChildRow(int parent, int position) {
  ++fVersion;
  // RowAt checks the parent index before anything changes.
  TRow* parentRow = RowAt(parent);
  if (position < 0 || position > RowCount()) RaiseListIndexError(position);
  auto row = std::make_unique<TRow>();
  row->Parent = parentRow;
  // A child starts shown only under an expanded parent, and it counts as drawn only when Drawn()
  // holds.
  row->Shown = parentRow->Expanded;
  row->Height = DefaultRowHeight;
  row->Level = parentRow->Level + 1;
  // The parent's ChildCount rises here, while DeleteRow leaves lowering it to the grid.
  ++parentRow->ChildCount;
  if (row->Drawn()) ++fShownRows;
  fRows.insert(fRows.begin() + position, std::move(row));
  for (int c = 0; c < ColumnCount(); ++c) {
    auto& list = fColumnLists[static_cast<size_t>(c)];
    list.insert(list.begin() + position, CreateCell(c, TCreatePath::InsertChild));
  }
  fSortedValid = false;
}

void TCells::DeleteRow(int index) {
  ++fVersion;
  CheckRow(index);
  for (auto& list : fColumnLists) list.erase(list.begin() + index);
  // Drawn() is read before the record is erased, so the counter stays in step.
  if (fRows[static_cast<size_t>(index)]->Drawn()) --fShownRows;
  fRows.erase(fRows.begin() + index);
}

void TCells::ClearRows() {
  ++fVersion;
  for (auto& list : fColumnLists) list.clear();
  fRows.clear();
  fShownRows = 0;
  fSortedValid = false;
}

namespace {
template <typename List>
void MoveItem(List& list, int from, int to) {
  // Take out, then put back: MoveItem(list, 0, 2) on a,b,c,d erases a to leave b,c,d, then inserts
  // it at 2, giving b,c,a,d.
  auto item = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(item));
}
}  // namespace

void TCells::MoveRow(int from, int to) {
  ++fVersion;
  CheckRow(from);
  // to must be an existing index, so moving a row to the end uses RowCount()-1.
  CheckRow(to);
  if (from != to) {
    MoveItem(fRows, from, to);
    for (auto& list : fColumnLists) MoveItem(list, from, to);
  }
  fSortedValid = false;
}

// Leaves fSortedValid alone, because SortRows and QuickSort reorder rows through this method.
void TCells::ExchangeRows(int i, int j) {
  ++fVersion;
  CheckRow(i);
  CheckRow(j);
  std::swap(fRows[static_cast<size_t>(i)], fRows[static_cast<size_t>(j)]);
  for (auto& list : fColumnLists) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  // During a keyed sort the keys move with their rows, so fSortKeys[r] always belongs to row r.
  if (!fSortKeys.empty()) std::swap(fSortKeys[static_cast<size_t>(i)], fSortKeys[static_cast<size_t>(j)]);
}

// Descendants are the run of following rows with a deeper Level. The first row at the same or a
// shallower level ends the run.
int TCells::DescendantCount(int row) const {
  const int level = RowAt(row)->Level;
  int count = 0;
  for (int r = row + 1; r < RowCount() && fRows[static_cast<size_t>(r)]->Level > level; ++r) ++count;
  return count;
}

// Walks the same run but counts only rows exactly one level deeper. For levels 0,1,2,1,0, row 0
// has 3 descendants and 2 direct children.
int TCells::DirectChildCount(int row) const {
  const int level = RowAt(row)->Level;
  int count = 0;
  for (int r = row + 1; r < RowCount() && fRows[static_cast<size_t>(r)]->Level > level; ++r)
    if (fRows[static_cast<size_t>(r)]->Level == level + 1) ++count;
  return count;
}

// The drawn-row counter counts rows that are both shown and visible, so each flag only moves it
// while the other flag is on.
void TCells::SetRowShown(int row, bool shown) {
  TRow* r = RowAt(row);
  if (r->Shown == shown) return;
  ++fVersion;
  r->Shown = shown;
  if (r->Visible) fShownRows += shown ? 1 : -1;
}

void TCells::SetRowVisibleFlag(int row, bool visible) {
  TRow* r = RowAt(row);
  if (r->Visible == visible) return;
  ++fVersion;
  r->Visible = visible;
  if (r->Shown) fShownRows += visible ? 1 : -1;
}

// Call this after the column collection has changed: ccColumnAdded reads the new column's kind
// through fColumns->Count()-1.
void TCells::ColumnsChanged(int change, int index, int secondIndex) {
  switch (change) {
    case ccColumnAdded: {
      TColumnList list;
      list.reserve(fRows.size());
      fColumnLists.push_back(std::move(list));
      // One cell per existing row, so the new list holds RowCount() cells.
      for (size_t r = 0; r < fRows.size(); ++r)
        fColumnLists.back().push_back(CreateCell(fColumns->Count() - 1, TCreatePath::Append));
      break;
    }
    case ccColumnDeleted:
      if (index < 0 || index >= ColumnCount()) RaiseListIndexError(index);
      fColumnLists.erase(fColumnLists.begin() + index);
      // Deleting the last column also frees every row, since no list would hold its cells.
      if (fColumnLists.empty()) FreeAll();
      break;
    case ccColumnsCleared:
      fColumnLists.clear();
      FreeAll();
      break;
    case ccColumnInserted: {
      if (index < 0 || index > ColumnCount()) RaiseListIndexError(index);
      TColumnList list;
      list.reserve(fRows.size());
      for (size_t r = 0; r < fRows.size(); ++r) list.push_back(CreateCell(index, TCreatePath::InsertColumn));
      fColumnLists.insert(fColumnLists.begin() + index, std::move(list));
      break;
    }
    case ccColumnMoved:
      if (index < 0 || index >= ColumnCount()) RaiseListIndexError(index);
      if (secondIndex < 0 || secondIndex >= ColumnCount()) RaiseListIndexError(secondIndex);
      // Uses the same take-out-and-put-back semantics as MoveRow.
      MoveItem(fColumnLists, index, secondIndex);
      break;
    default: break;
  }
}

// The cell argument is ignored. The reported position comes from the last CellAtPos, so it names
// this cell only when that lookup fetched it.
void TCells::CellChanged(TCell*) {
  fSortedValid = false;
  if (OnCellChanged) OnCellChanged(this, fLastColumn, fLastRow);
}

// Three-way comparison of the pivot with another cell: > 0 when the pivot sorts after it.
int TCells::Compare(TSortType type, TCell* pivot, TCell* other) {
  switch (type) {
    case stAlphabetic: {
      const std::optional<std::u16string_view> a = pivot->StoredText();
      const std::optional<std::u16string_view> b = other->StoredText();
      // When both cells hold stored text, the views are compared by code unit without building
      // strings; otherwise GetText is used.
      if (a && b) return a->compare(*b);
      return pivot->GetText().compare(other->GetText());
    }
    case stBoolean: return ThreeWay(pivot->GetBoolean(), other->GetBoolean());
    case stCaseInsensitive: return LowerAscii(pivot->GetText()).compare(LowerAscii(other->GetText()));
    case stCustom: {
      int compare = 0;
      // With no hook set the result stays 0, so every pair compares equal.
      if (OnCompare) OnCompare(this, pivot, other, compare);
      return compare;
    }
    case stNumeric: return ThreeWay(pivot->GetFloat(), other->GetFloat());
    case stDate: return ThreeWay(pivot->GetDateTime(), other->GetDateTime());
    // AddressParts can throw EConvertError, which ends the sort with the rows partly reordered.
    case stIP: return ThreeWay(AddressParts(pivot->GetText()), AddressParts(other->GetText()));
  }
  return 0;
}

// Example: "ab" packs as 0x0061006200000000; missing units are 0.
TCells::TSortKey TCells::SortKeyOf(std::u16string_view text) {
  uint64_t prefix = 0;
  for (size_t k = 0; k < kSortKeyUnits; ++k)
    prefix = (prefix << 16) | (k < text.size() ? static_cast<uint16_t>(text[k]) : 0u);
  return {prefix, text};
}

// The first code units decide most comparisons without reaching the texts. Equal prefixes (a
// shorter text padded with zero units among them) fall back to the whole texts.
int TCells::CompareKeys(const TSortKey& pivot, const TSortKey& other) {
  // Prefix order matches the code-unit order of the first four units, so only ties need the texts.
  // The views point into the cells' stored texts and must not outlive them.
  if (pivot.Prefix != other.Prefix) return pivot.Prefix < other.Prefix ? -1 : 1;
  return pivot.Text.compare(other.Text);
}

// Hoare partition around a random pivot row in lo+1..hi; rows move whole.
void TCells::QuickSort(int lo, int hi, TSortType type, bool descending) {
  // Keys exist only when SortRows built one for every row.
  const bool keyed = !fSortKeys.empty();
  while (lo < hi) {
    // pick yields 0..hi-lo-1, so the pivot row lies in lo+1..hi; with two rows the pivot is always
    // hi.
    std::uniform_int_distribution<int> pick(0, hi - lo - 1);
    const size_t column = static_cast<size_t>(fSortedColumn);
    auto& list = fColumnLists[column];
    const size_t pivotRow = static_cast<size_t>(lo + 1 + pick(fRandom));
    TCell* pivot = list[pivotRow].get();
    // The pivot's cell pointer and key are taken before partitioning. Exchanges move owning
    // pointers and keys between slots, but not the cell itself.
    const TSortKey pivotKey = keyed ? fSortKeys[pivotRow] : TSortKey{};
    auto cell = [&](int r) { return list[static_cast<size_t>(r)].get(); };
    auto compare = [&](int r) {
      return keyed ? CompareKeys(pivotKey, fSortKeys[static_cast<size_t>(r)]) : Compare(type, pivot, cell(r));
    };
    // Ascending: i stops where the pivot is at or below cell i, j where it is at or above cell j.
    auto stopsI = [&](int r) {
      const int c = compare(r);
      return descending ? c >= 0 : c <= 0;
    };
    auto stopsJ = [&](int r) {
      const int c = compare(r);
      return descending ? c <= 0 : c >= 0;
    };
    int i = lo - 1, j = hi + 1;
    do {
      do ++i; while (!stopsI(i));
      do --j; while (!stopsJ(j));
      // Compared by cell identity, so a row is never exchanged with itself.
      if (cell(i) != cell(j)) ExchangeRows(i, j);
    } while (i < j);
    if (cell(i) != cell(j)) ExchangeRows(i, j);  // undoes the exchange made after crossing
    // p starts the upper part: rows lo..p-1 and p..hi are sorted separately.
    const int p = i;
    // Recurse into the smaller part and loop on the larger, keeping the stack shallow.
    if (p - 1 - lo < hi - p) {
      QuickSort(lo, p - 1, type, descending);
      lo = p;
    } else {
      QuickSort(p, hi, type, descending);
      hi = p - 1;
    }
  }
}

void TCells::SortRows(int column, TSortType sortType, bool fullResort, bool descending) {
  // With the same column, a flipped direction, a still-valid sort and no full resort asked for,
  // reversing the rows is enough. For 5 rows this swaps 0↔4 and 1↔3.
  if (fSortedValid && fSortedColumn == column && fSortedDescending != descending && !fullResort) {
    fSortedDescending = descending;
    const int n = RowCount();
    for (int i = 0; i < n / 2; ++i) ExchangeRows(i, n - 1 - i);
  } else {
    fSortedDescending = descending;
    fSortedColumn = column;
    if (column >= 0 && column < ColumnCount()) {
      // Alphabetic sorts of stored texts compare keys kept beside the rows (one step away instead
      // of three); the order is the same as comparing the cells' texts.
      if (sortType == stAlphabetic) {
        const TColumnList& list = fColumnLists[static_cast<size_t>(column)];
        // Keys are built for every row. If any cell has no stored text they are all cleared, and
        // the sort compares cells instead.
        fSortKeys.reserve(list.size());
        for (const auto& cell : list) {
          const std::optional<std::u16string_view> text = cell->StoredText();
          if (!text) {
            fSortKeys.clear();
            break;
          }
          fSortKeys.push_back(SortKeyOf(*text));
        }
      }
      QuickSort(0, RowCount() - 1, sortType, descending);
      // Keys are released after the sort, so later ExchangeRows calls have nothing to swap.
      fSortKeys.clear();
      fSortKeys.shrink_to_fit();
    }
  }
  // A column outside the store still marks the sort valid, with no rows moved.
  fSortedColumn = column;
  fSortedValid = true;
}

}  // namespace yl
