// The grid model: row and cell operations, the current cell and row marks, sorting, tree rows,
// footers, and the events each operation fires, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Text.h"
#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using Lines = std::vector<std::string>;

// The program's grid: a check-box column and six text columns, in a window.
struct ProgramGrid {
  // Host turns each repaint, scroll and scroll-bar request from the grid into a string in Calls,
  // so a test can compare what the grid asked the window to do.
  platform::TRecordingGridHost Host;
  // The grid keeps a pointer to Host. Members are built in declaration order, so Host must stay
  // above Grid or the grid would get a host that is not built yet.
  TNxGrid Grid{&Host};
  // One line per fired grid event, in firing order. Take drains it.
  Lines Events;

  // Column 0 is a 27-pixel check-box column and columns 1 to 6 are text columns. Handlers are
  // attached only after that, so building the columns leaves Events empty.
  ProgramGrid() {
    auto* check = Grid.Columns().Add<TNxCheckBoxColumn>();
    check->SetWidth(27);
    check->Header().SetCaption(u"选择");
    for (const char16_t* caption : {u"序号", u"类别", u"书名", u"字数", u"作者", u"更新时间"})
      Grid.Columns().Add<TNxTextColumn>()->Header().SetCaption(caption);
    Record();
  }

  // Each handler appends one line. Cell events read "name c,r", data changes read "data kind
  // index" with the kind printed as a number, and sorts read "sort c asc" or "sort c desc".
  void Record() {
    // Builds a handler for one event name. The inner lambda captures the pointer, not a copy, so
    // name must be a literal that lives as long as the grid.
    auto cell = [this](const char* name) {
      return [this, name](TNxGridSender, int c, int r) { Events.push_back(Str(name, c, r)); };
    };
    Grid.OnSelectCell = cell("select");
    Grid.OnDeselectCell = cell("deselect");
    Grid.OnChange = cell("change");
    // Logs the request first, then lets Accept veto it. A test that sets Accept to false sees
    // "before" and nothing after it.
    Grid.OnBeforeSelect = [this](TNxGridSender, int c, int r, bool& accept) {
      Events.push_back(Str("before", c, r));
      accept = Accept;
    };
    Grid.OnDataChange = [this](TNxGridSender, TDataChange kind, int index) {
      Events.push_back("data " + std::to_string(kind) + " " + std::to_string(index));
    };
    Grid.OnSortColumn = [this](TNxGridSender, int c, bool ascending) {
      Events.push_back("sort " + std::to_string(c) + (ascending ? " asc" : " desc"));
    };
    Grid.OnAfterSort = [this](TNxGridSender, int c) { Events.push_back("after sort " + std::to_string(c)); };
    Grid.OnExpand = [this](TNxGridSender, int r) { Events.push_back("expand " + std::to_string(r)); };
    Grid.OnColumnMove = [this](TNxGridSender, int c, int from, int to) {
      Events.push_back("move col " + std::to_string(c) + " " + std::to_string(from) + "->" + std::to_string(to));
    };
    Grid.OnColumnResize = [this](TNxGridSender, int c) { Events.push_back("resize " + std::to_string(c)); };
  }

  // Str("select", 3, 1) gives "select 3,1".
  static std::string Str(const char* name, int c, int r) {
    return std::string(name) + " " + std::to_string(c) + "," + std::to_string(r);
  }

  // What the application does for one book.
  int AddBook(const std::u16string& title) {
    // AppendRows returns the index of the last row it added, here the one new row. The cells are
    // then filled through NewestRow, which agrees with it after a single append.
    const int row = Grid.AppendRows(1);
    Grid.CellAt(0, Grid.NewestRow())->SetBoolean(false);
    // Each SetText, like the SetBoolean above, fires one change event. So one book yields "data 1
    // r" followed by seven change lines for columns 0 to 6.
    for (int c = 1; c <= 6; ++c) Grid.CellAt(c, Grid.NewestRow())->SetText(c == 3 ? title : u"x");
    return row;
  }
  void AddBooks(std::initializer_list<const char16_t*> titles) {
    for (auto t : titles) AddBook(t);
  }
  std::vector<std::u16string> Titles() {
    std::vector<std::u16string> out;
    // Loops to RowTotal, so hidden and collapsed rows are listed too.
    for (int r = 0; r < Grid.RowTotal(); ++r) out.push_back(Grid.CellText(3, r));
    return out;
  }
  // Clears both the events and the host calls, so each check sees only what happened since the
  // previous Take.
  Lines Take() {
    Lines out;
    out.swap(Events);
    Host.Calls.clear();
    return out;
  }

  // Read by OnBeforeSelect on every request. While true, every selection is allowed to proceed.
  bool Accept = true;
};

// A grid without a host, checked against its defaults. CurrentRow starts at -1 (no current row)
// while NewestRow starts at 0.
TEST(Grid, DefaultsOfANewGrid) {
  TNxGrid grid;
  EXPECT_EQ(grid.Options().Mask, 64u);
  EXPECT_EQ(grid.AppearanceOptions().Mask, 96u);
  EXPECT_EQ(grid.Width(), 250);
  EXPECT_EQ(grid.Height(), 150);
  EXPECT_TRUE(grid.TabStop());
  EXPECT_EQ(grid.CurrentColumn(), 0);
  EXPECT_EQ(grid.CurrentRow(), -1);
  EXPECT_EQ(grid.NewestRow(), 0);
  EXPECT_EQ(grid.RowSize(), 16);
  EXPECT_EQ(grid.HeaderSize(), 18);
  EXPECT_EQ(grid.FooterSize(), 18);
  EXPECT_EQ(grid.InputSize(), 16);
  EXPECT_EQ(grid.SlideSize(), 80);
  EXPECT_EQ(grid.GridStyle(), gsReport);
  EXPECT_EQ(grid.SelectionColor(), clHighlight);
  EXPECT_EQ(grid.ScrollBars().Mask, 3u);
  EXPECT_EQ(grid.SlidesOptions().Mask, 3u);
  EXPECT_EQ(grid.SelectionMoveDirection(), mdDown);
  EXPECT_EQ(grid.InputEnterMode(), imEditing);
  EXPECT_EQ(grid.Color(), clWindow);
  EXPECT_TRUE(grid.HideScrollBar());
  EXPECT_TRUE(grid.MouseWheelEnabled());
  EXPECT_TRUE(grid.TabLeaveControl());
  EXPECT_EQ(grid.StartRowCount(), 0);
  // The version cannot be set: Version keeps reporting its built-in string.
  grid.SetVersion("9.9");
  EXPECT_EQ(grid.Version(), "5.3.5");
  // Zero and negative sizes are ignored, so RowSize stays 16.
  grid.SetRowSize(0);
  grid.SetRowSize(-4);
  EXPECT_EQ(grid.RowSize(), 16);
  // The new size applies to rows appended after it, as the row height check below shows.
  grid.SetRowSize(20);
  grid.Columns().Add<TNxTextColumn>();
  grid.AppendRows(1);
  EXPECT_EQ(grid.RowHeight(0), 20) << "new rows take RowSize";
}

TEST(Grid, AppendingBooksTheWayTheProgramDoes) {
  ProgramGrid g;
  // On an already empty grid.
  g.Grid.RemoveAllRows();
  EXPECT_TRUE(g.Take().empty()) << "RemoveAllRows fires nothing";
  EXPECT_EQ(g.AddBook(u"A"), 0);
  EXPECT_EQ(g.Grid.NewestRow(), 0);
  // The append fires first, then one change per cell in the order AddBook fills them.
  Lines expected = {"data 1 0"};
  for (int c = 0; c <= 6; ++c) expected.push_back("change " + std::to_string(c) + ",0");
  EXPECT_EQ(g.Take(), expected);
  EXPECT_EQ(g.AddBook(u"B"), 1);
  // Appending never makes a row current.
  EXPECT_EQ(g.Grid.CurrentRow(), -1);
  // A boolean false reads back as the text "False".
  EXPECT_EQ(g.Grid.CellText(0, 1), u"False");
  EXPECT_EQ(g.Grid.CellText(3, 1), u"B");
  EXPECT_EQ(g.Grid.RowTotal(), 2);
  EXPECT_EQ(g.Grid.LastShownRow(), 1);

  g.Take();
  // A count of zero or below adds nothing and fires nothing, yet still returns 1. With rows 0 and
  // 1 present, that is the index of the last row.
  EXPECT_EQ(g.Grid.AppendRows(0), 1);
  EXPECT_EQ(g.Grid.AppendRows(-3), 1);
  EXPECT_TRUE(g.Take().empty());
  EXPECT_EQ(g.Grid.RowTotal(), 2);

  // NewestRow survives RemoveAllRows; the next append starts again at 0.
  g.Grid.RemoveAllRows();
  EXPECT_EQ(g.Grid.NewestRow(), 1);
  // Appending one row onto the emptied grid gives 0. Appending two more adds rows 1 and 2 and
  // returns 2, the last of them.
  EXPECT_EQ(g.Grid.AppendRows(1), 0);
  EXPECT_EQ(g.Grid.AppendRows(2), 2);
}

TEST(Grid, AppendRepaintsTheNewBandAndUpdatesTheScrollBar) {
  ProgramGrid g;
  g.AddBook(u"A");
  g.Take();
  g.Grid.AppendRows(1);
  // Header 18 high, row 0 at 18..34: the new row takes the place of the filler row at 34..50, and
  // the filler below stays; the columns are wider than the client, so the body ends at the
  // client's right edge.
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (0,34,248,50)", "vbar 0..0 page 3 pos 0", "vbar hide"}));

  g.Take();
  // Only that cell is repainted. Column 0 is 27 wide and text columns 80 wide, so column 2 spans
  // 107 to 187, and row 1 spans 34 to 50.
  g.Grid.CellAt(2, 1)->SetText(u"t");
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (107,34,187,50)"}));

  // Rows below the view change nothing on screen but the vertical bar.
  while (g.Grid.ViewEndRow() > g.Grid.RowTotal()) g.AddBook(u"B");
  g.Take();
  g.AddBook(u"C");
  // rfind with position 0 tests whether the call starts with "invalidate".
  for (const std::string& call : g.Host.Calls) EXPECT_EQ(call.rfind("invalidate", 0), std::string::npos) << call;
}

// The lock is a counter: two LockPainting calls need two UnlockPainting calls.
TEST(Grid, LockedPaintingSkipsRepaintsAndChangeEvents) {
  ProgramGrid g;
  g.Grid.LockPainting();
  g.Grid.LockPainting();
  g.AddBook(u"A");
  EXPECT_EQ(g.Take(), (Lines{"data 1 0"})) << "OnDataChange fires even when locked";
  // The first unlock leaves one lock, so still no host call.
  g.Grid.UnlockPainting();
  EXPECT_TRUE(g.Host.Calls.empty());
  g.Grid.UnlockPainting();
  // The last unlock repaints the whole body at once, from below the 18-pixel header down to 148.
  EXPECT_EQ(g.Host.Calls.front(), "invalidate (0,18,248,148)");
  EXPECT_FALSE(g.Grid.PaintingLocked());
  g.Grid.UnlockPainting();  // never below 0
  EXPECT_EQ(g.Grid.UpdateLockCount(), 0);
}

// CellAt throws for a bad index, while SetCellText and CellText quietly ignore one.
TEST(Grid, CellAccessOutsideTheRows) {
  ProgramGrid g;
  g.AddBook(u"A");
  try {
    // CurrentRow is still -1 because appending never selects, so this reaches the throwing path.
    g.Grid.CellAt(g.Grid.CurrentColumn(), g.Grid.CurrentRow());
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (-1)");
  }
  g.Take();
  // Column 7 is past column 6, row 1 is past the only row, and column -1 is negative. Each write
  // is dropped with no change event.
  g.Grid.SetCellText(7, 0, u"lost");
  g.Grid.SetCellText(0, 1, u"lost");
  g.Grid.SetCellText(-1, 0, u"lost");
  EXPECT_TRUE(g.Take().empty());
  EXPECT_EQ(g.Grid.CellText(7, 0), u"");
  EXPECT_EQ(g.Grid.CellText(0, -1), u"");
  g.Grid.SetCellText(3, 0, u"书名");
  EXPECT_EQ(g.Grid.CellText(3, 0), u"书名");
  EXPECT_EQ(g.Take(), (Lines{"change 3,0"}));
}

TEST(Grid, SelectingCellsInCellMode) {
  ProgramGrid g;
  g.AddBooks({u"A", u"B"});
  g.Take();
  // A right-click makes the clicked cell current, whatever column it is in.
  g.Grid.SelectCell(3, 1);
  // The current row was -1 before, so there is no old cell to deselect.
  EXPECT_EQ(g.Take(), (Lines{"before 3,1", "select 3,1"})) << "no previous valid cell: no deselect";
  EXPECT_EQ(g.Grid.CurrentColumn(), 3);
  EXPECT_EQ(g.Grid.CellAt(g.Grid.CurrentColumn(), g.Grid.CurrentRow())->GetText(), u"B");

  g.Grid.SelectCell(3, 0);
  // Order when moving: ask first, then deselect the old cell, then select the new one.
  EXPECT_EQ(g.Take(), (Lines{"before 3,0", "deselect 3,1", "select 3,0"}));
  // Reselecting the same cell skips the deselect but fires select again.
  g.Grid.SelectCell(3, 0);
  EXPECT_EQ(g.Take(), (Lines{"before 3,0", "select 3,0"}));

  g.Grid.Columns().Item(2)->SetEnabled(false);
  g.Take();
  // A disabled column and an out-of-range column are both asked about but refused. The current
  // cell stays at (3,0).
  g.Grid.SelectCell(2, 1);
  EXPECT_EQ(g.Take(), (Lines{"before 2,1"}));
  g.Grid.SelectCell(9, 1);
  EXPECT_EQ(g.Take(), (Lines{"before 9,1"}));
  EXPECT_EQ(g.Grid.CurrentColumn(), 3);
  EXPECT_EQ(g.Grid.CurrentRow(), 0);

  // With the veto set, only the request is logged and the current row does not move.
  g.Accept = false;
  g.Grid.SelectCell(4, 1);
  EXPECT_EQ(g.Take(), (Lines{"before 4,1"}));
  EXPECT_EQ(g.Grid.CurrentRow(), 0);
}

TEST(Grid, CurrentRowAndColumnSetters) {
  ProgramGrid g;
  g.Grid.SetCurrentRow(0);
  // With no rows the setter fires nothing.
  EXPECT_TRUE(g.Take().empty()) << "no rows: nothing";
  g.AddBooks({u"A", u"B"});
  g.Take();
  // Goes through the same request chain as SelectCell, keeping the current column 0.
  g.Grid.SetCurrentRow(1);
  EXPECT_EQ(g.Take(), (Lines{"before 0,1", "select 0,1"}));
  // -1 is accepted and clears the current row through an ordinary select of (0,-1).
  g.Grid.SetCurrentRow(-1);
  EXPECT_EQ(g.Take(), (Lines{"before 0,-1", "deselect 0,1", "select 0,-1"}));
  EXPECT_EQ(g.Grid.CurrentRow(), -1);
  // Row 2 is past the last row, row -2 is below -1, and column 7 is past column 6. All three are
  // ignored without events.
  g.Grid.SetCurrentRow(2);
  g.Grid.SetCurrentRow(-2);
  g.Grid.SetCurrentColumn(7);
  EXPECT_TRUE(g.Take().empty());
  // The column can be moved even with no current row.
  g.Grid.SetCurrentColumn(5);
  EXPECT_EQ(g.Take(), (Lines{"before 5,-1", "select 5,-1"}));
}

TEST(Grid, CellModeRepaintsTheOldAndNewCells) {
  ProgramGrid g;
  g.Grid.SetOptions(g.Grid.Options().With(goIndicator));
  g.AddBooks({u"A", u"B"});
  g.Grid.SelectCell(1, 0);
  g.Take();
  // With the indicator on, columns shift right by its 12 pixels, so column 1 spans 39 to 119. The
  // order is the new row's indicator, the old row's indicator, the new cell (2,1), then the old
  // cell (1,0).
  g.Grid.SelectCell(2, 1);
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (0,34,12,50)", "invalidate (0,18,12,34)",
                                  "invalidate (119,34,199,50)", "invalidate (39,18,119,34)"}));
}

TEST(Grid, FullRowSelectionMarksRows) {
  ProgramGrid g;
  g.Grid.SetOptions({goHeader, goSelectFullRow});
  g.AddBooks({u"A", u"B", u"C"});
  // In full-row mode, a plain selection marks just that row. Moving on moves the single mark, and
  // the anchor is the last row chosen.
  g.Grid.SelectCell(0, 1);
  EXPECT_TRUE(g.Grid.RowSelected(1));
  g.Grid.SelectCell(0, 2);
  EXPECT_FALSE(g.Grid.RowSelected(1));
  EXPECT_TRUE(g.Grid.RowSelected(2));
  EXPECT_EQ(g.Grid.SelectedRowTotal(), 1);
  EXPECT_EQ(g.Grid.SelectionAnchor(), 2);
}

TEST(Grid, MultiSelectWithCtrlAndShift) {
  ProgramGrid g;
  g.Grid.SetOptions({goHeader, goSelectFullRow, goMultiSelect});
  g.AddBooks({u"A", u"B", u"C", u"D", u"E"});
  // One character per row: 'x' when marked, '.' when not.
  auto marks = [&] {
    std::string s;
    for (int r = 0; r < g.Grid.RowTotal(); ++r) s += g.Grid.RowSelected(r) ? 'x' : '.';
    return s;
  };
  g.Grid.SelectCell(0, 1);
  EXPECT_EQ(marks(), ".x...");
  // Ctrl toggles the clicked row, keeps the other marks and activates the anchor at row 3.
  g.Grid.SelectCell(0, 3, true, kShiftCtrl);
  EXPECT_EQ(marks(), ".x.x.");
  EXPECT_TRUE(g.Grid.MarkAnchorActive());
  g.Grid.SelectCell(0, 3, true, kShiftCtrl);  // toggles off
  EXPECT_EQ(marks(), ".x...");
  // The anchor stays at 3 after the toggle. Shift marks 3 to 4 and clears the rest.
  g.Grid.SelectCell(0, 4, true, kShiftShift);  // anchor 3 .. 4, others cleared
  EXPECT_EQ(marks(), "...xx");
  // Shift with Ctrl marks 0 to the anchor at 3 on top of the 3 and 4 already marked, giving all
  // five.
  g.Grid.SelectCell(0, 0, true, kShiftShift | kShiftCtrl);  // 0 .. anchor, keeping others
  EXPECT_EQ(marks(), "xxxxx");
  g.Take();
  g.Grid.SelectCell(2, 2);  // a plain click clears the marks and starts over
  EXPECT_EQ(marks(), "..x..");
  EXPECT_FALSE(g.Grid.MarkAnchorActive());
  EXPECT_EQ(g.Take(), (Lines{"before 2,2", "select 2,2"})) << "the old current cell was reset to (0, -1)";

  g.Grid.ClearRowSelection();
  EXPECT_EQ(marks(), ".....");
  // Row 9 does not exist and changes nothing. The range from -1 to 1 ends up marking rows 0 and 1.
  g.Grid.SetRowSelected(9, true);
  g.Grid.SelectRowRange(-1, 1, true);
  EXPECT_EQ(marks(), "xx...");
}

TEST(Grid, InsertRowAtMovesTheCurrentRowWithItsRow) {
  ProgramGrid g;
  g.AddBooks({u"A", u"B"});
  g.Take();
  // With no current row, inserting first makes row 0 current, then reports the insert as kind 3 at
  // index 1.
  g.Grid.InsertRowAt(1);
  EXPECT_EQ(g.Take(), (Lines{"before 0,0", "select 0,0", "data 3 1"})) << "no current row: row 0 becomes current";
  EXPECT_EQ(g.Grid.NewestRow(), 1);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"A", u"", u"B"}));
  // The inserted row has a check cell reading "False" and an empty title.
  EXPECT_EQ(g.Grid.CellText(0, 1), u"False");

  // Inserting above the current row shifts its index from 0 to 1.
  g.Grid.InsertRowAt(0);
  EXPECT_EQ(g.Grid.CurrentRow(), 1) << "still on A";
  // Index 4 equals RowTotal and adds at the end. Index 9 is past it and throws.
  g.Grid.InsertRowAt(4);
  EXPECT_EQ(g.Grid.CurrentRow(), 1) << "a row added below leaves the current row alone";
  EXPECT_EQ(g.Grid.LastShownRow(), 4);
  EXPECT_THROW(g.Grid.InsertRowAt(9), EListError);
}

TEST(Grid, DeleteRowAtKeepsTheCurrentRowInsideTheRows) {
  ProgramGrid g;
  g.AddBooks({u"A", u"B", u"C"});
  g.Grid.SetCurrentRow(2);
  g.Take();
  // Deleting the current row deselects it before the delete event. The current row then falls back
  // to the new last row, 1.
  g.Grid.DeleteRowAt(2);
  EXPECT_EQ(g.Take(), (Lines{"deselect 0,2", "data 5 2"}));
  EXPECT_EQ(g.Grid.CurrentRow(), 1);
  EXPECT_EQ(g.Grid.LastShownRow(), 1);
  g.Grid.DeleteRowAt(0);
  g.Grid.DeleteRowAt(0);
  // Once every row is gone the current row is -1, and any further delete throws.
  EXPECT_EQ(g.Grid.CurrentRow(), -1);
  EXPECT_EQ(g.Grid.LastShownRow(), -1);
  EXPECT_EQ(g.Grid.RowTotal(), 0);
  EXPECT_THROW(g.Grid.DeleteRowAt(0), EListError);
}

TEST(Grid, MoveRowToReordersRows) {
  ProgramGrid g;
  g.AddBooks({u"A", u"B", u"C"});
  // The row is taken out and put back at the target index: moving A from 0 to 2 gives B, C, A.
  g.Grid.MoveRowTo(0, 2);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"B", u"C", u"A"}));
  g.Grid.MoveRowTo(2, 0);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
  g.Grid.MoveRowTo(1, 1);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
}

TEST(Grid, SortByColumnFiresItsEventsAndFollowsTheCurrentRow) {
  ProgramGrid g;
  g.AddBooks({u"9", u"10", u"b"});
  g.Grid.SetCurrentRow(2);  // "b"
  g.Take();
  // The order is plain text order, so "10" comes before "9". "b" stays at row 2, yet the current
  // row is still reselected between the sort events.
  g.Grid.SortByColumn(3, true);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"10", u"9", u"b"}));
  EXPECT_EQ(g.Take(), (Lines{"sort 3 asc", "before 0,2", "select 0,2", "after sort 3"}));
  // The current row follows "b" to row 0.
  g.Grid.SortByColumn(3, false);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"b", u"9", u"10"}));
  EXPECT_EQ(g.Grid.CurrentRow(), 0);
  EXPECT_EQ(g.Take(), (Lines{"sort 3 asc", "before 0,0", "deselect 0,2", "select 0,0", "after sort 3"}))
      << "Ascending reports the column's SortKind";

  // The column keeps coCanClick but loses sorting, so SortByColumn does nothing.
  g.Grid.Columns().Item(3)->SetOptions({coCanClick});
  g.Take();
  g.Grid.SortByColumn(3, true);
  EXPECT_TRUE(g.Take().empty()) << "without coCanSort nothing happens";
}

TEST(Grid, CustomSortAsksOnCompare) {
  ProgramGrid g;
  g.AddBooks({u"bb", u"a", u"ccc"});
  g.Grid.Columns().Item(3)->SetSortType(stCustom);
  // compare is the length of b minus the length of a, so longer titles sort first.
  g.Grid.OnCompare = [](TNxGridSender, TCell* a, TCell* b, int& compare) {
    compare = static_cast<int>(b->GetText().size()) - static_cast<int>(a->GetText().size());
  };
  g.Grid.SortByColumn(3, true);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"ccc", u"bb", u"a"}));
}

TEST(Grid, SortedColumnsSortThemselves) {
  ProgramGrid g;
  g.AddBooks({u"b", u"c", u"a"});
  g.Take();
  // Setting Sorted sorts at once, and changing SortKind sorts again. Each sort fires its pair of
  // sort events but no select, since no row is current.
  g.Grid.Columns().Item(3)->SetSorted(true);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  g.Grid.Columns().Item(3)->SetSortKind(skDescending);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"c", u"b", u"a"}));
  EXPECT_EQ(g.Take(), (Lines{"sort 3 asc", "after sort 3", "sort 3 desc", "after sort 3"}));
}

TEST(Grid, AutoScrollBringsTheSelectedRowIntoView) {
  ProgramGrid g;
  // Forty rows is far more than the view holds.
  for (int i = 0; i < 40; ++i) g.AddBook(u"t");
  Lines scrolls;
  g.Grid.OnVerticalScroll = [&](TNxGridSender, int position) { scrolls.push_back(std::to_string(position)); };
  g.Grid.SelectCell(1, 30);
  EXPECT_EQ(g.Grid.TopRow(), 0) << "AutoScroll is off by default";
  g.Grid.SetAutoScroll(true);
  // The body is 148 - 18 = 130 pixels, which fits 8 whole rows of 16 (128 pixels). Showing row 30
  // last puts row 23 on top.
  g.Grid.SelectCell(1, 30);
  EXPECT_EQ(g.Grid.LastFullyVisibleRow(), 30);
  EXPECT_EQ(g.Grid.TopRow(), 23) << "body 130 pixels high: 8 rows of 16 fit";
  // A row above the view becomes the top row. OnVerticalScroll reports each new top position.
  g.Grid.SelectCell(1, 5);
  EXPECT_EQ(g.Grid.TopRow(), 5);
  EXPECT_EQ(scrolls, (Lines{"23", "5"}));
  g.Take();
  // Rows outside the view still fire change events but are not repainted.
  g.Grid.CellAt(1, 2)->SetText(u"out of view");
  EXPECT_EQ(g.Take(), (Lines{"change 1,2"}));
  EXPECT_TRUE(g.Host.Calls.empty()) << "rows above the view are not repainted";
  g.Grid.CellAt(1, 39)->SetText(u"out of view");
  EXPECT_TRUE(g.Host.Calls.empty()) << "nor rows below it";
  // Row 6 is the second row shown, at 34 to 50, and column 1 spans 27 to 107.
  g.Grid.CellAt(1, 6)->SetText(u"in view");
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (27,34,107,50)"}));
}

TEST(Grid, RowsAddedOrRemovedAboveTheViewLeaveTheViewAlone) {
  ProgramGrid g;
  // Each row gets the title "r0" to "r39" through the index AddBook returns.
  for (int i = 0; i < 40; ++i) g.Grid.SetCellText(3, g.AddBook(u""), NarrowToWide("r" + std::to_string(i)));
  g.Grid.SetAutoScroll(true);
  g.Grid.SelectCell(1, 30);
  ASSERT_EQ(g.Grid.TopRow(), 23);
  // AutoScroll is off so the later edits cannot move the view to the current row.
  g.Grid.SetAutoScroll(false);
  const int position = g.Grid.VertPosition();
  g.Take();
  // Deleting, inserting or hiding a row above the view keeps r23 on top. VertPosition shifts by
  // one instead, and no scroll call is made.
  g.Grid.DeleteRowAt(2);
  EXPECT_EQ(g.Grid.CellText(3, g.Grid.TopRow()), u"r23");
  EXPECT_EQ(g.Grid.VertPosition(), position - 1);
  g.Grid.InsertRowAt(0);
  EXPECT_EQ(g.Grid.CellText(3, g.Grid.TopRow()), u"r23");
  EXPECT_EQ(g.Grid.VertPosition(), position);
  g.Grid.SetRowVisible(1, false);
  EXPECT_EQ(g.Grid.CellText(3, g.Grid.TopRow()), u"r23");
  EXPECT_EQ(g.Grid.VertPosition(), position - 1);
  for (const std::string& call : g.Host.Calls) EXPECT_NE(call.rfind("scroll", 0), 0u) << call;

  // A row deleted inside the view pulls the rows below it up.
  g.Take();
  // The top row sits at 18 to 34 and the deleted one at 34 to 50. Everything from 34 to the body's
  // bottom at 148 moves up 16.
  g.Grid.DeleteRowAt(g.Grid.TopRow() + 1);
  EXPECT_EQ(g.Host.Calls.front(), "scroll 0,-16 (0,34,248,148)");
}

TEST(Grid, TreeRowsExpandAndCollapse) {
  ProgramGrid g;
  g.AddBooks({u"P", u"Q"});
  // Without the flag the child goes right after its parent. With it, it goes after the parent's
  // last descendant.
  g.Grid.AddChildRow(0, false);  // row 1
  EXPECT_EQ(g.Grid.NewestRow(), 1);
  g.Grid.SetCellText(3, 1, u"P.1");
  g.Grid.AddChildRow(0, true);  // after P's last descendant: row 2
  g.Grid.SetCellText(3, 2, u"P.2");
  // A child of row 1 takes row 2 and pushes P.2 down to 3.
  g.Grid.AddChildRow(1, false);  // row 2, grandchild
  g.Grid.SetCellText(3, 2, u"P.1.a");
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"P", u"P.1", u"P.1.a", u"P.2", u"Q"}));
  g.Take();

  // Collapsing hides every descendant of P, grandchild included, and fires expand with the row
  // index.
  g.Grid.ExpandRow(0, false);
  EXPECT_EQ(g.Take(), (Lines{"expand 0"}));
  for (int r : {1, 2, 3}) EXPECT_FALSE(g.Grid.RowVisible(r)) << r;
  EXPECT_TRUE(g.Grid.RowVisible(4));
  // Collapsing an already collapsed row or expanding a row without children fires nothing.
  g.Grid.ExpandRow(0, false);
  g.Grid.ExpandRow(4, true);  // no children
  EXPECT_TRUE(g.Take().empty());

  g.Grid.ExpandRow(1, false);  // hidden already, its child stays hidden when P opens
  // Opening P shows its children, but P.1.a stays hidden because P.1 itself is collapsed.
  g.Grid.ExpandRow(0, true);
  EXPECT_TRUE(g.Grid.RowVisible(1));
  EXPECT_FALSE(g.Grid.RowVisible(2));
  EXPECT_TRUE(g.Grid.RowVisible(3));

  g.Grid.DeleteRowAt(1);  // takes its grandchild along
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"P", u"P.2", u"Q"}));
  // P's child count drops from 2 to 1.
  EXPECT_EQ(g.Grid.Cells().RowAt(0)->ChildCount, 1);
}

TEST(Grid, RowVisibilityAndHeights) {
  ProgramGrid g;
  g.AddBooks({u"A", u"B", u"C"});
  g.Grid.SetRowVisible(0, false);
  EXPECT_FALSE(g.Grid.RowVisible(0));
  EXPECT_EQ(g.Grid.FirstShownRow(), 1);
  g.Grid.SetRowVisible(2, false);
  EXPECT_EQ(g.Grid.LastShownRow(), 1);
  g.Grid.SetRowVisible(0, true);
  EXPECT_EQ(g.Grid.FirstShownRow(), 0);

  Lines heights;
  // The handler receives the current height, 16, and may replace it. Row 1 is given 30.
  g.Grid.OnMeasuringRowHeight = [&](TNxGridSender, int index, int& height) {
    heights.push_back("measure " + std::to_string(index) + " " + std::to_string(height));
    if (index == 1) height = 30;
  };
  g.Grid.OnChangeRowHeight = [&](TNxGridSender, int index, int height) {
    heights.push_back("changed " + std::to_string(index) + " " + std::to_string(height));
  };
  EXPECT_EQ(g.Grid.RowHeight(1), 30);
  g.Grid.SetRowHeight(0, 24);
  // Setting the same height a second time fires OnChangeRowHeight only once.
  g.Grid.SetRowHeight(0, 24);
  EXPECT_EQ(heights.at(0), "measure 1 16");
  EXPECT_EQ(std::count(heights.begin(), heights.end(), "changed 0 24"), 1);
  EXPECT_EQ(g.Grid.RowHeight(0), 24);
}

// The parts after a narrowed column or a lowered row move towards it; the moved band must hold
// their new place too, or their old pixels stay behind. What the change relaid (the column or row
// itself, the blank past the last column) is painted afresh.
TEST(Grid, NarrowingAColumnOrLoweringARowMovesWhatFollowsInsideABandHoldingBothPlaces) {
  ProgramGrid g;
  g.AddBooks({u"甲", u"乙", u"丙"});
  auto rect = [](int l, int t, int r, int b) {
    return "(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b) + ")";
  };
  const platform::TGridRect client = g.Grid.ClientRect();
  TNxCustomColumn* title = g.Grid.Columns().Item(3);
  const int left = title->Left();
  const int end = g.Grid.Columns().Item(6)->Left() + g.Grid.Columns().Item(6)->Width();
  g.Take();
  // Narrowing by 30 scrolls the band from the new right edge left by 30. It then repaints the
  // column's old extent and the 30 pixels freed after the last column.
  title->SetWidth(title->Width() - 30);
  const int right = left + title->Width();
  ASSERT_GE(g.Host.Calls.size(), 3u);
  EXPECT_EQ(Lines(g.Host.Calls.begin(), g.Host.Calls.begin() + 3),
            (Lines{"scroll -30,0 " + rect(right, 0, client.Right, client.Bottom),
                                 "invalidate " + rect(left, 0, right + 30, client.Bottom),
                                 "invalidate " + rect(end - 30, 0, client.Right, client.Bottom)}));

  const int top = g.Grid.RowTop(1);
  const int below = g.Grid.RowTop(2);
  g.Take();
  // Lowering row 1 by 6 scrolls the band from 6 above row 2's old top up by 6, down to the body's
  // bottom. It then repaints row 1 from its top to row 2's old top.
  g.Grid.SetRowHeight(1, g.Grid.RowHeight(1) - 6);
  ASSERT_FALSE(g.Host.Calls.empty());
  EXPECT_EQ(g.Host.Calls.at(0), "scroll 0,-6 " + rect(0, below - 6, client.Right, g.Grid.BodyRect().Bottom));
  EXPECT_EQ(g.Host.Calls.at(1), "invalidate " + rect(0, top, client.Right, below));
}

TEST(Grid, DefaultValuesFillAppendedRows) {
  ProgramGrid g;
  // Defaults are set before any row exists, but the first append ignores them.
  g.Grid.Columns().Item(2)->SetDefaultValue(u"玄幻");
  g.Grid.Columns().Item(0)->SetDefaultValue(u"true");
  g.Grid.AppendRows(1);
  EXPECT_EQ(g.Grid.CellText(2, 0), u"") << "only with goUseDefaultValues";
  g.Grid.SetOptions(g.Grid.Options().With(goUseDefaultValues));
  g.Grid.AppendRows(2);
  for (int r : {1, 2}) {
    EXPECT_EQ(g.Grid.CellText(2, r), u"玄幻");
    // The check column's default "true" reads back as "True".
    EXPECT_EQ(g.Grid.CellText(0, r), u"True");
    EXPECT_EQ(g.Grid.CellText(3, r), u"");
  }
}

TEST(Grid, FooterFormulas) {
  ProgramGrid g;
  struct Row {
    TFormulaKind kind;
    std::u16string caption;
  };
  const std::vector<Row> rows = {{fkSum, u"7.5"},    {fkAverage, u"1.875"}, {fkMaximum, u"4"},
                                 {fkMinimum, u"-1"}, {fkCount, u"4"},       {fkDistinct, u"3"}};
  TNxCustomColumn* words = g.Grid.Columns().Item(4);
  words->Footer().SetFormulaKind(fkSum);
  g.Grid.RecalculateFooters();
  // With no rows the sum shows "0".
  EXPECT_EQ(words->Footer().Caption(), u"0") << "no rows";
  // Four rows hold 4, -1, 4 and 0.5. Sum 7.5 divided by 4 gives 1.875. The distinct values are 4,
  // -1 and 0.5, which makes 3.
  for (const char16_t* v : {u"4", u"-1", u"4", u"0.5"}) g.Grid.SetCellText(4, g.AddBook(u"t"), v);
  for (const Row& row : rows) {
    words->Footer().SetFormulaKind(row.kind);
    g.Grid.RecalculateFooters();
    EXPECT_EQ(words->Footer().Caption(), row.caption) << int(row.kind);
  }
  words->Footer().SetFormulaKind(fkCustom);
  g.Grid.OnColumnFooterValue = [](TNxGridSender, int c, double& v) { v = c * 10; };
  g.Grid.OnFooterCalculate = [](TNxGridSender, int, double& v) { v += 1; };
  g.Grid.RecalculateFooters();
  // 41 is column 4 times 10 from OnColumnFooterValue, plus 1 from OnFooterCalculate.
  EXPECT_EQ(words->Footer().Caption(), u"41");
  EXPECT_EQ(words->Footer().FormulaValue(), 41);

  g.Grid.SetRowVisible(0, false);
  words->Footer().SetFormulaKind(fkAverage);
  g.Grid.RecalculateFooters(true);
  // Hiding the row holding 4 leaves -1, 4 and 0.5, an average of 1.1667. OnFooterCalculate is
  // still attached, and the expected caption equals that average plus 1.
  EXPECT_EQ(words->Footer().Caption(), u"2.16666666666667") << "the average of the shown rows";
}

TEST(Grid, StartRowCountAddsAndRemovesFromTheTop) {
  ProgramGrid g;
  g.Grid.SetStartRowCount(3);
  EXPECT_EQ(g.Grid.RowTotal(), 3);
  g.Grid.SetCellText(3, 2, u"last");
  // Shrinking removes rows from the top, so the row titled "last" survives.
  g.Grid.SetStartRowCount(1);
  EXPECT_EQ(g.Titles(), (std::vector<std::u16string>{u"last"}));
  // A negative count is ignored and leaves 1.
  g.Grid.SetStartRowCount(-1);
  EXPECT_EQ(g.Grid.StartRowCount(), 1);
  g.Grid.RemoveAllRows();
  g.Grid.SetStartRowCount(0);
  EXPECT_EQ(g.Grid.RowTotal(), 0);
  EXPECT_EQ(g.Grid.StartRowCount(), 0);
}

TEST(Grid, ColumnChangesReachTheRowsAndTheEvents) {
  ProgramGrid g;
  g.AddBooks({u"A", u"B"});
  g.Take();
  // Existing rows gain a cell in the new column, reading "False", and no data event fires.
  auto* added = g.Grid.Columns().Add<TNxCheckBoxColumn>();
  EXPECT_EQ(g.Grid.CellText(7, 1), u"False");
  EXPECT_TRUE(g.Take().empty()) << "an added column reports index -1: no data event";
  // Inserting at 1 shifts the cells right, so B's title moves from column 3 to column 4.
  g.Grid.Columns().Insert(1, std::make_unique<TNxTextColumn>());
  EXPECT_EQ(g.Grid.CellText(4, 1), u"B");
  EXPECT_EQ(g.Take(), (Lines{"data 2 1"}));
  g.Grid.Columns().Delete(1);
  EXPECT_EQ(g.Take(), (Lines{"data 4 1"}));
  EXPECT_EQ(g.Grid.CellText(3, 1), u"B");
  // Deleting the column object itself removes it from the grid, which reports it as a column
  // delete at index 7.
  delete added;
  EXPECT_EQ(g.Grid.Cells().ColumnCount(), 7);
  EXPECT_EQ(g.Take(), (Lines{"data 4 7"}));

  g.Grid.Columns().Item(3)->SetPosition(0);
  g.Grid.Columns().Item(3)->SetWidth(100);
  // SetPosition reports the column and its old and new position. SetWidth reports a resize.
  EXPECT_EQ(g.Take(), (Lines{"move col 3 3->0", "resize 3"}));

  // Clearing the columns also removes every row and clears the current row.
  g.Grid.Columns().Clear();
  EXPECT_EQ(g.Grid.RowTotal(), 0);
  EXPECT_EQ(g.Grid.CurrentRow(), -1);
}

TEST(Grid, ColumnsWithoutAWindowStillKeepTheRowsInStep) {
  TNxGrid grid;
  grid.Columns().Add<TNxTextColumn>();
  grid.AppendRows(2);
  // Without a host, adding a column still gives existing rows their new cells, and selection still
  // works.
  grid.Columns().Add<TNxCheckBoxColumn>();
  EXPECT_EQ(grid.CellText(1, 1), u"False");
  grid.SelectCell(1, 1);
  EXPECT_EQ(grid.CurrentRow(), 1);
}

}  // namespace
}  // namespace yl
