// The row store: cell classes per creation path, row operations, column changes and sorting.
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/Exception.h"
#include "grid/Cells.h"
#include "grid_test_support.h"

namespace yl {
namespace {

using test::StoreFixture;
using test::TKindColumn;

// The casts are tried in this order and the first match wins. A cell that passes several casts is
// named by the earliest one.
std::string ClassOf(TCell* cell) {
  if (dynamic_cast<TIncrementCell*>(cell)) return "Increment";
  if (dynamic_cast<TBooleanCell*>(cell)) return "Boolean";
  if (dynamic_cast<TDateTimeCell*>(cell)) return "DateTime";
  if (dynamic_cast<TFloatCell*>(cell)) return "Float";
  if (dynamic_cast<TGuidCell*>(cell)) return "Guid";
  if (dynamic_cast<TIntegerCell*>(cell)) return "Integer";
  if (dynamic_cast<TVirtualCell*>(cell)) return "Virtual";
  if (dynamic_cast<TStringCell*>(cell)) return "String";
  return "?";
}

TEST(RowStore, CellClassPerKindAndCreationPath) {
  struct Row {
    uint8_t kind;
    const char *append, *insertRow, *insertColumn, *insertChild;
  };
  // Each row lists the class a column kind creates on append, row insert, column insert and child
  // insert. Kind 0 gives increment cells when appended or inserted as a child, but integer cells
  // otherwise. Kind 6 gives GUID cells on append and column insert, but string cells when a row is
  // inserted.
  const Row rows[] = {
      {0, "Increment", "Integer", "Integer", "Increment"}, {1, "Boolean", "Boolean", "Boolean", "Boolean"},
      {3, "DateTime", "DateTime", "DateTime", "DateTime"}, {4, "Float", "Float", "Float", "Float"},
      {6, "Guid", "String", "Guid", "String"},             {7, "Integer", "Integer", "Integer", "Integer"},
      {11, "Virtual", "Virtual", "Virtual", "Virtual"},    {8, "String", "String", "String", "String"},
      {2, "String", "String", "String", "String"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.kind));
    StoreFixture f;
    f.AddColumn<TKindColumn>(row.kind);
    f.Store.AddRows(1);                // row 0: appended
    f.Store.InsertRow(0);              // row 0: inserted, appended moves to 1
    f.Store.InsertChildRow(1, 2);      // row 2: child of row 1
    EXPECT_EQ(ClassOf(f.Store.CellAtPos(0, 1)), row.append);
    EXPECT_EQ(ClassOf(f.Store.CellAtPos(0, 0)), row.insertRow);
    EXPECT_EQ(ClassOf(f.Store.CellAtPos(0, 2)), row.insertChild);
    // A second column of the same kind goes in at position 0, and the store is told about it.
    // Position 0 then reads the new column's cell for the appended row.
    f.Columns.Insert(0, std::make_unique<TKindColumn>(row.kind));
    f.Store.ColumnsChanged(ccColumnInserted, 0);
    EXPECT_EQ(ClassOf(f.Store.CellAtPos(0, 1)), row.insertColumn);
  }
}

TEST(RowStore, ProgramGridRowsStartFalseAndEmpty) {
  StoreFixture f;
  // This is the program's own layout: one check box column and six text columns.
  f.AddColumn<TNxCheckBoxColumn>();
  for (int i = 0; i < 6; ++i) f.AddColumn<TNxTextColumn>();
  f.Store.AddRows(1);
  EXPECT_EQ(ClassOf(f.Store.CellAtPos(0, 0)), "Boolean");
  EXPECT_FALSE(f.Store.CellAtPos(0, 0)->GetBoolean());
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(ClassOf(f.Store.CellAtPos(c, 0)), "String");
    EXPECT_EQ(f.Store.CellAtPos(c, 0)->GetText(), u"");
  }
}

TEST(RowStore, OutOfRangeRowsRaiseTheListError) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.Store.AddRows(3);
  try {
    // Only 3 rows exist, so index 3 is out of range, and the message gives that index.
    f.Store.CellAtPos(0, 3);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (3)");
  }
  EXPECT_EQ(f.Store.LastRow(), 3) << "the position is recorded before the check";
  EXPECT_THROW(f.Store.CellAtPos(0, -1), EListError);
  EXPECT_THROW(f.Store.CellAtPos(1, 0), EListError) << "a column outside the store must not read past the lists";
  EXPECT_THROW(f.Store.RowAt(3), EListError);
  EXPECT_THROW(f.Store.DeleteRow(3), EListError);
  EXPECT_THROW(f.Store.MoveRow(0, 5), EListError);
  EXPECT_THROW(f.Store.InsertRow(4), EListError);
  // None of the failed operations above changed the row count.
  EXPECT_EQ(f.Store.RowCount(), 3);
}

TEST(RowStore, RowOperationsMoveRecordsAndCellsTogether) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.AddColumn<TKindColumn>(7);
  f.FillTexts({u"a", u"b", u"c", u"d"});
  // Column 1 tags each row with its starting index. The integers following the texts shows that
  // every operation moves whole rows.
  for (int r = 0; r < 4; ++r) f.Store.CellAtPos(1, r)->SetInteger(r);
  TRow* rowA = f.Store.RowAt(0);

  // MoveRow takes the row out at 0 and puts it in at 2. The record pointer rowA stays the same
  // object, now found at index 2.
  f.Store.MoveRow(0, 2);  // list move: b c a d
  EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"b", u"c", u"a", u"d"}));
  EXPECT_EQ(f.Column(1), (std::vector<std::u16string>{u"1", u"2", u"0", u"3"}));
  EXPECT_EQ(f.Store.IndexOfRow(rowA), 2);

  f.Store.ExchangeRows(0, 3);  // d c a b
  EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"d", u"c", u"a", u"b"}));
  EXPECT_EQ(f.Column(1), (std::vector<std::u16string>{u"3", u"2", u"0", u"1"}));

  f.Store.DeleteRow(1);  // d a b
  EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"d", u"a", u"b"}));
  EXPECT_EQ(f.Store.ShownRowCount(), 3);

  f.Store.ClearRows();
  EXPECT_EQ(f.Store.RowCount(), 0);
  EXPECT_EQ(f.Store.ShownRowCount(), 0);
  // ClearRows drops the row records, so rowA is no longer found (-1), but the per-column lists
  // remain.
  EXPECT_EQ(f.Store.ColumnCount(), 2) << "the column lists stay";
  EXPECT_EQ(f.Store.IndexOfRow(rowA), -1);
}

TEST(RowStore, NewRowsTakeTheDefaultHeight) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.Store.DefaultRowHeight = 21;
  f.Store.AddRows(1);
  f.Store.InsertRow(0);
  f.Store.InsertChildRow(0, 1);
  // The default height applies on all three creation paths.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(f.Store.RowAt(r)->Height, 21);
  // InsertChildRow takes the parent's index first and the new position second, so row 1 sits one
  // level under row 0.
  EXPECT_EQ(f.Store.RowAt(1)->Level, 1);
  EXPECT_EQ(f.Store.RowAt(1)->Parent, f.Store.RowAt(0));
  EXPECT_EQ(f.Store.RowAt(0)->ChildCount, 1);
}

TEST(RowStore, TreeCountsAndDrawnRowCounter) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.Store.AddRows(2);              // 0, 1
  f.Store.InsertChildRow(0, 1);    // 0, 0.a, 1
  f.Store.InsertChildRow(1, 2);    // 0, 0.a, 0.a.i, 1
  f.Store.InsertChildRow(0, 3);    // 0, 0.a, 0.a.i, 0.b, 1
  // Row 0 has 0.a, 0.a.i and 0.b below it, which is 3 descendants but only 2 direct children.
  EXPECT_EQ(f.Store.DescendantCount(0), 3);
  EXPECT_EQ(f.Store.DirectChildCount(0), 2);
  EXPECT_EQ(f.Store.DescendantCount(4), 0);
  EXPECT_EQ(f.Store.ShownRowCount(), 5);

  f.Store.RowAt(0)->Expanded = false;
  f.Store.InsertChildRow(0, 4);  // under a collapsed parent: not shown
  EXPECT_FALSE(f.Store.RowAt(4)->Shown);
  EXPECT_EQ(f.Store.ShownRowCount(), 5);

  // The counter counts rows that are both shown and visible.
  f.Store.SetRowVisibleFlag(4, false);
  // The counter moves only when both flags are set. Hiding the visible flag of the unshown row 4
  // leaves 5. Showing it while still invisible leaves 5. Making it visible reaches 6. Hiding row 1
  // twice drops the count once, to 5. Deleting hidden row 1 keeps 5, and deleting shown row 0
  // gives 4.
  EXPECT_EQ(f.Store.ShownRowCount(), 5);
  f.Store.SetRowShown(4, true);
  EXPECT_EQ(f.Store.ShownRowCount(), 5);
  f.Store.SetRowVisibleFlag(4, true);
  EXPECT_EQ(f.Store.ShownRowCount(), 6);
  f.Store.SetRowShown(1, false);
  f.Store.SetRowShown(1, false);
  EXPECT_EQ(f.Store.ShownRowCount(), 5);
  f.Store.DeleteRow(1);  // hidden: the counter stays
  EXPECT_EQ(f.Store.ShownRowCount(), 5);
  f.Store.DeleteRow(0);
  EXPECT_EQ(f.Store.ShownRowCount(), 4);
}

TEST(RowStore, ColumnChangesKeepListsInStep) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.AddColumn<TKindColumn>(8);
  f.FillTexts({u"x", u"y"});
  f.Store.CellAtPos(1, 0)->SetText(u"col1");

  f.AddColumn<TKindColumn>(1);  // code 0: a list with one cell per row
  EXPECT_EQ(ClassOf(f.Store.CellAtPos(2, 1)), "Boolean");

  f.Store.ColumnsChanged(ccColumnMoved, 1, 2);  // lists: 0, 2, 1
  EXPECT_EQ(f.Store.CellAtPos(2, 0)->GetText(), u"col1");
  EXPECT_EQ(ClassOf(f.Store.CellAtPos(1, 0)), "Boolean");

  // After column 0 is removed, "col1" sits at column 1 of the two remaining lists.
  f.Store.ColumnsChanged(ccColumnDeleted, 0);
  EXPECT_EQ(f.Store.ColumnCount(), 2);
  EXPECT_EQ(f.Store.CellAtPos(1, 0)->GetText(), u"col1");
  f.Store.ColumnsChanged(ccColumnDeleted, 0);
  f.Store.ColumnsChanged(ccColumnDeleted, 0);
  EXPECT_EQ(f.Store.RowCount(), 0) << "no columns left: every row goes too";
  EXPECT_EQ(f.Store.ShownRowCount(), 0);

  // The store is told of an added column and then gets two rows, so the clear below has both rows
  // and a column list to remove.
  f.Store.ColumnsChanged(ccColumnAdded, -1);
  f.Store.AddRows(2);
  f.Store.ColumnsChanged(ccColumnsCleared, -1);
  EXPECT_EQ(f.Store.ColumnCount(), 0);
  EXPECT_EQ(f.Store.RowCount(), 0);
}

TEST(RowStore, ChangesReportTheLastLookedUpPositionAndInvalidateTheSort) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.AddColumn<TKindColumn>(8);
  f.FillTexts({u"b", u"a"});
  std::vector<std::pair<int, int>> changes;
  f.Store.OnCellChanged = [&](TCells*, int c, int r) { changes.emplace_back(c, r); };
  f.Store.SortRows(0, stAlphabetic, false, false);
  EXPECT_TRUE(f.Store.SortedValid());
  TCell* cell = f.Store.CellAtPos(1, 1);
  f.Store.CellAtPos(0, 0);  // a later lookup moves the reported position
  // The change is reported at the position of the last CellAtPos, (0, 0), not at (1, 1), where the
  // cell was fetched. Any edit marks the sort invalid.
  cell->SetText(u"z");
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_FALSE(f.Store.SortedValid());
  // The unary plus turns each captureless lambda into a plain function pointer, so the list has a
  // single element type.
  for (auto op : {+[](TCells& s) { s.AddRows(1); }, +[](TCells& s) { s.InsertRow(0); },
                  +[](TCells& s) { s.MoveRow(0, 1); }, +[](TCells& s) { s.ClearRows(); }}) {
    f.Store.SortRows(0, stAlphabetic, false, false);
    op(f.Store);
    EXPECT_FALSE(f.Store.SortedValid());
  }
}

struct SortRow {
  const char* name;
  uint8_t kind;
  TSortType type;
  std::vector<std::u16string> input;
  std::vector<std::u16string> ascending;
};

TEST(RowStoreSort, EverySortType) {
  const std::vector<SortRow> rows = {
      {"alphabetic is ordinal", 8, stAlphabetic, {u"9", u"10", u"b", u"B", u"a"}, {u"10", u"9", u"B", u"a", u"b"}},
      {"alphabetic wide text", 8, stAlphabetic, {u"完本", u"连载", u"A"}, {u"A", u"完本", u"连载"}},
      {"case-insensitive", 8, stCaseInsensitive, {u"b", u"C", u"a"}, {u"a", u"b", u"C"}},
      {"boolean", 1, stBoolean, {u"1", u"0", u"1", u"0"}, {u"False", u"False", u"True", u"True"}},
      {"numeric", 8, stNumeric, {u"10", u"9", u"-1.5", u"2e1"}, {u"-1.5", u"9", u"10", u"2e1"}},
      {"date", 8, stDate, {u"2024-01-02", u"", u"2023-12-31 23:00"}, {u"", u"2023-12-31 23:00", u"2024-01-02"}},
      {"addresses by first number first", 8, stIP, {u"10.0.0.1", u"9.255.1.1", u"10.0.0.0", u"192.168.1.2"},
       {u"9.255.1.1", u"10.0.0.0", u"10.0.0.1", u"192.168.1.2"}},
  };
  for (const SortRow& row : rows) {
    SCOPED_TRACE(row.name);
    StoreFixture f;
    f.AddColumn<TKindColumn>(row.kind);
    f.FillTexts(row.input);
    f.Store.SortRows(0, row.type, false, false);
    EXPECT_EQ(f.Column(0), row.ascending);
    // The fourth argument set gives descending order, checked as the exact reverse of the
    // ascending result.
    f.Store.SortRows(0, row.type, true, true);
    std::vector<std::u16string> descending = f.Column(0);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, row.ascending);
  }
}

TEST(RowStoreSort, AddressWithoutDigitsFails) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  // "1..3.4" has an empty part with no digits, which makes the address sort throw.
  f.FillTexts({u"1.2.3.4", u"1..3.4"});
  EXPECT_THROW(f.Store.SortRows(0, stIP, false, false), EConvertError);
}

TEST(RowStoreSort, CustomUsesTheCompareHookWithThePivotFirst) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.FillTexts({u"ccc", u"a", u"bb", u"dddd"});
  int calls = 0;
  f.Store.OnCompare = [&](TCells*, TCell* pivot, TCell* other, int& compare) {
    ++calls;
    EXPECT_EQ(compare, 0);
    // The hook receives compare as 0 and sets it to the length difference of pivot minus other.
    // With the descending flag, the longest text comes first.
    compare = static_cast<int>(pivot->GetText().size()) - static_cast<int>(other->GetText().size());
  };
  f.Store.SortRows(0, stCustom, false, true);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"dddd", u"ccc", u"bb", u"a"}));
}

TEST(RowStoreSort, OppositeDirectionReversesUnlessChangedOrFullResort) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.AddColumn<TKindColumn>(8);
  f.FillTexts({u"b", u"a", u"b", u"a", u"c"});
  for (int r = 0; r < 5; ++r) f.Store.CellAtPos(1, r)->SetInteger(r);
  f.Store.SortRows(0, stAlphabetic, false, false);
  const std::vector<std::u16string> ascendingIds = f.Column(1);
  // Asking for the opposite direction right after a sort reverses the rows. Equal keys swap too,
  // so the id column is the exact reverse of the ascending ids.
  f.Store.SortRows(0, stAlphabetic, false, true);
  std::vector<std::u16string> reversed(ascendingIds.rbegin(), ascendingIds.rend());
  EXPECT_EQ(f.Column(1), reversed) << "equal keys come out reversed too";
  EXPECT_TRUE(f.Store.SortedDescending());

  // Same direction again: a real sort, which leaves the order sorted.
  f.Store.SortRows(0, stAlphabetic, false, true);
  EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"c", u"b", u"b", u"a", u"a"}));

  // A change in between forces a real sort.
  f.Store.CellAtPos(0, 0)->SetText(u"a0");
  f.Store.SortRows(0, stAlphabetic, false, false);
  // The edit invalidated the sort, so this is a real ascending sort, and "a0" falls between "a"
  // and "b" in ordinal order.
  EXPECT_EQ(f.Column(0), (std::vector<std::u16string>{u"a", u"a", u"a0", u"b", u"b"}));
}

TEST(RowStoreSort, LargeInputsSortCompletely) {
  StoreFixture f;
  f.AddColumn<TKindColumn>(8);
  f.AddColumn<TKindColumn>(7);
  std::vector<std::u16string> texts;
  // Since 7919 mod 1000 is 919, which shares no factor with 1000, each key from 0 to 999 appears
  // exactly twice among the 2000 rows.
  for (int i = 0; i < 2000; ++i) texts.push_back(NarrowToWide(std::to_string((i * 7919) % 1000)));  // many equal keys
  f.FillTexts(texts);
  for (int r = 0; r < 2000; ++r) f.Store.CellAtPos(1, r)->SetInteger(r);
  f.Store.SortRows(0, stNumeric, false, false);
  for (int r = 1; r < 2000; ++r) {
    ASSERT_LE(f.Store.CellAtPos(0, r - 1)->GetFloat(), f.Store.CellAtPos(0, r)->GetFloat()) << r;
    // Rows move whole: column 1 still names the row each text came from.
    const int origin = f.Store.CellAtPos(1, r)->GetInteger();
    ASSERT_EQ(f.Store.CellAtPos(0, r)->GetText(), texts[static_cast<size_t>(origin)]);
  }
  f.Store.SortRows(0, stNumeric, true, true);
  for (int r = 1; r < 2000; ++r) ASSERT_GE(f.Store.CellAtPos(0, r - 1)->GetFloat(), f.Store.CellAtPos(0, r)->GetFloat());
}

}  // namespace
}  // namespace yl

namespace yl {
namespace {

TEST(RowStore, ChildRowCellsCopyTheColumnFontColourToo) {
  test::StoreFixture f;
  auto* column = f.AddColumn<test::TKindColumn>(8);
  column->Font().SetColor(0x0000AA);
  column->SetColor(0x00EEEE);
  f.Store.AddRows(1);
  f.Store.InsertChildRow(0, 1);
  // Child rows copy the column's font colour and background colour, just as appended rows do.
  EXPECT_EQ(f.Store.CellAtPos(0, 1)->TextColor, 0x0000AA);
  EXPECT_EQ(f.Store.CellAtPos(0, 1)->Color(), 0x00EEEE);
}

TEST(RowStore, MoreThan1024ColumnsAreKept) {
  test::StoreFixture f;
  constexpr int kColumns = 1100;
  for (int c = 0; c < kColumns; ++c) f.AddColumn<test::TKindColumn>(8);
  f.Store.AddRows(2);
  f.Store.CellAtPos(kColumns - 1, 1)->SetText(u"far right");
  // Inserting at 0 shifts the row with the far-right text from index 1 to 2, and the column past
  // index 1024 keeps its text.
  f.Store.InsertRow(0);
  EXPECT_EQ(f.Store.ColumnCount(), kColumns);
  EXPECT_EQ(f.Store.CellAtPos(kColumns - 1, 2)->GetText(), u"far right");
}

}  // namespace
}  // namespace yl
