// The grid's pointer handling on a real grid in a recording window: hit parts, presses and
// releases on cells, check boxes and headers, the drag thresholds, column and row resizing,
// column dragging and row moving, double clicks, hints and cursors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Text.h"
#include "grid/ColumnClasses.h"
#include "grid/ColumnDisplay.h"
#include "grid/Grid.h"
#include "grid/GridPointer.h"
#include "grid/GridView.h"
#include "platform/ui/api/RecordingCanvas.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using Lines = std::vector<std::string>;
namespace cursor = platform::cursor;

constexpr unsigned kLeftHeld = platform::kLeftHeldBit;

// One step of a gesture: a press, a move or a release at a client point.
struct Step {
  enum Kind { Down, Move, Up } kind;
  int x, y;
  TMouseButton button = mbLeft;
  unsigned shift = 0;
};
Step Down(int x, int y, TMouseButton b = mbLeft, unsigned shift = 0) { return {Step::Down, x, y, b, shift}; }
Step Move(int x, int y) { return {Step::Move, x, y, mbLeft, kLeftHeld}; }
Step Up(int x, int y, TMouseButton b = mbLeft) { return {Step::Up, x, y, b, 0}; }
std::vector<Step> Click(int x, int y, TMouseButton b = mbLeft) { return {Down(x, y, b), Up(x, y, b)}; }

// The program's grid (check-box column 0, six text columns, no coEditing anywhere, ReadOnly off)
// in a 662 × 337 window: columns 27+29+105+269+53+80+80 pixels wide, header 18, rows of 16.
struct AppGrid {
  static constexpr int kWidths[] = {27, 29, 105, 269, 53, 80, 80};
  platform::TRecordingGridHost Host{662, 337};
  TNxGrid Grid{&Host};
  Lines Events;
  bool AcceptEdit = true;

  explicit AppGrid(int rows = 10) {
    Grid.Columns().Add<TNxCheckBoxColumn>()->Header().SetCaption(u"选择");
    for (int i = 1; i < 7; ++i) Grid.Columns().Add<TNxTextColumn>()->Header().SetCaption(u"c" + NarrowToWide(std::to_string(i)));
    for (int i = 0; i < 7; ++i) Grid.Columns().Item(i)->SetWidth(kWidths[i]);
    for (int r = 0; r < rows; ++r) {
      Grid.AppendRows(1);
      Grid.CellAt(0, r)->SetBoolean(false);
      for (int c = 1; c < 7; ++c) Grid.CellAt(c, r)->SetText(NarrowToWide("t" + std::to_string(c) + "." + std::to_string(r)));
    }
    Record();
  }

  static std::string Str(const char* name, int c, int r) {
    return std::string(name) + " " + std::to_string(c) + "," + std::to_string(r);
  }
  void Record() {
    auto cell = [this](const char* name) {
      return [this, name](TNxGridSender, int c, int r) { Events.push_back(Str(name, c, r)); };
    };
    auto column = [this](const char* name) {
      return [this, name](TNxGridSender, int c) { Events.push_back(std::string(name) + " " + std::to_string(c)); };
    };
    Grid.OnSelectCell = cell("select");
    Grid.OnCellClick = cell("click");
    Grid.OnCellDblClick = cell("dblclick");
    Grid.OnChange = cell("change");
    Grid.OnHeaderClick = column("header click");
    Grid.OnHeaderDblClick = column("header dblclick");
    Grid.OnFooterClick = column("footer click");
    Grid.OnColumnResize = column("resize");
    Grid.OnSortColumn = [this](TNxGridSender, int c, bool asc) {
      Events.push_back("sort " + std::to_string(c) + (asc ? " asc" : " desc"));
    };
    Grid.OnColumnMove = [this](TNxGridSender, int c, int from, int to) {
      Events.push_back("move col " + std::to_string(c) + " " + std::to_string(from) + "->" + std::to_string(to));
    };
    Grid.OnEditAccept = [this](TNxGridSender, int c, int r, const std::u16string& v, bool& accept) {
      Events.push_back(Str("accept", c, r) + " " + WideToNarrow(v));
      accept = AcceptEdit;
    };
    Grid.OnAfterEdit = [this](TNxGridSender, int c, int r, const std::u16string& v) {
      Events.push_back(Str("after edit", c, r) + " " + WideToNarrow(v));
    };
    Grid.OnRowMove = [this](TNxGridSender, int from, int to, bool&) {
      Events.push_back("row move " + std::to_string(from) + "->" + std::to_string(to));
    };
    Grid.OnAfterRowMove = [this](TNxGridSender, int from, int to) {
      Events.push_back("after row move " + std::to_string(from) + "->" + std::to_string(to));
    };
    Grid.OnChangeRowHeight = [this](TNxGridSender, int row, int h) {
      Events.push_back("row height " + std::to_string(row) + " " + std::to_string(h));
    };
  }

  // Centre of a cell: columns start at their offsets, rows 16 high below the 18-pixel header.
  int X(int column) { return ColumnLeft(column) + Grid.Columns().Item(column)->Width() / 2; }
  int ColumnLeft(int column) { return Grid.Columns().Item(column)->Left() - Grid.HorzPosition(); }
  int Y(int row) { return Grid.RowTop(row) + 8; }

  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Down: Grid.MouseDown(s.button, s.shift, s.x, s.y); break;
        case Step::Move: Grid.MouseMove(s.shift, s.x, s.y); break;
        case Step::Up: Grid.MouseUp(s.button, s.shift, s.x, s.y); break;
      }
    }
  }
  Lines Take() {
    Lines out;
    out.swap(Events);
    return out;
  }
  Lines TakeInput() {
    Lines out;
    out.swap(Host.Input);
    return out;
  }
  bool EditorShown() const {
    return std::any_of(Host.EditWindows.begin(), Host.EditWindows.end(), [](auto* e) { return e->Shown; });
  }
  std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (int r = 0; r < Grid.RowTotal(); ++r) out.push_back(WideToNarrow(Grid.CellText(c, r)));
    return out;
  }
};

// ---- hit tests

TEST(PointerHitTest, PartsInReportStyleAreTheirRectanglesLessTheRightAndBottomPixel) {
  AppGrid g(3);
  g.Grid.SetOptions({goHeader, goInput, goFooter, goIndicator});
  // Header 0..18, input line 18..40, body from 40, footer from 337-22 = 315, indicator 0..12.
  struct Case {
    const char* name;
    int x, y;
    TGridPart part;
  } cases[] = {
      {"header", 100, 5, gpHeader},
      {"header's last pixel row", 100, 17, gpNone},
      {"input line", 100, 25, gpInput},
      {"body", 100, 50, gpBody},
      {"footer", 100, 320, gpFooter},
      {"indicator beside the rows", 5, 60, gpIndicator},
      {"indicator's last pixel column", 11, 60, gpNone},
      {"right of the columns", 660, 50, gpNone},
  };
  for (const Case& c : cases) EXPECT_EQ(g.Grid.PartAt(c.x, c.y), c.part) << c.name;
  g.Grid.SetGridStyle(gsSlides);
  EXPECT_EQ(g.Grid.PartAt(100, 5), gpHeader);
  EXPECT_EQ(g.Grid.PartAt(660, 320), gpBody);
}

TEST(PointerHitTest, ColumnAtXAndResizeZones) {
  AppGrid g(1);
  // Column 1 spans 27..56, column 2 56..161; an edge belongs to the column left of it.
  EXPECT_EQ(g.Grid.ColumnAtX(27), 0);
  EXPECT_EQ(g.Grid.ColumnAtX(28), 1);
  EXPECT_EQ(g.Grid.ColumnAtX(56), 1);
  EXPECT_EQ(g.Grid.ColumnAtX(57), 2);
  EXPECT_EQ(g.Grid.ColumnAtX(700), -1);
  // Zone of the right edge at 56: 53 … 58.
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(52), -1);
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(53), 1);
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(58), 1);
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(59), -1);
  g.Grid.Columns().Item(1)->SetOptions(g.Grid.Columns().Item(1)->Options().With(coFixedSize));
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(55), -1);
  // Scrolled sideways, non-fixed columns move and fixed ones stay.
  g.Grid.Columns().Item(3)->SetWidth(600);
  g.Grid.SetFixedCols(1);
  g.Grid.SetHorzPosition(10);
  ASSERT_EQ(g.Grid.HorzPosition(), 10);
  EXPECT_EQ(g.Grid.ColumnAtX(20), 0);
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(151), 2);  // column 2's right edge 161 - 10
  EXPECT_EQ(g.Grid.ColumnResizeZoneAt(26), 0);
}

// ---- presses and releases on cells and headers

struct GestureCase {
  const char* name;
  std::vector<Step> steps;
  int currentColumn, currentRow;
  Lines events;
};

TEST(PointerGestures, ApplicationGrid) {
  // Row r spans 18 + 16r … 34 + 16r; the title column 3 spans 161 … 430.
  const std::vector<GestureCase> cases = {
      {"right click on the title of row 5 makes it current", Click(200, 105, mbRight), 3, 5, {"select 3,5"}},
      {"left click on a text cell selects and clicks it", Click(200, 105), 3, 5, {"select 3,5", "click 3,5"}},
      {"check box toggles on release",
       Click(6, 58),
       0,
       2,
       {"select 0,2", "click 0,2", "accept 0,2 True", "change 0,2", "after edit 0,2 True"}},
      {"a release beside the box only selects", Click(22, 58), 0, 2, {"select 0,2", "click 0,2"}},
      {"press on one cell and release on another fires no click", {Down(200, 105), Up(200, 125)}, 3, 5, {"select 3,5"}},
      {"press in a column and release in the next fires no click", {Down(100, 105), Up(200, 105)}, 2, 5, {"select 2,5"}},
      {"a click below the rows changes nothing", Click(200, 300), 0, -1, {}},
      {"first header click sorts ascending", Click(200, 8), 0, -1, {"header click 3", "sort 3 asc"}},
      {"the right button on a header does not sort", Click(200, 8, mbRight), 0, -1, {}},
      {"header press released on another header clicks but does not sort",
       {Down(200, 8), Up(100, 8)},
       0,
       -1,
       {"header click 3"}},
      {"double click in a cell", {Down(200, 105), Up(200, 105), Down(200, 105, mbLeft, platform::kDoubleClickBit), Up(200, 105)},
       3, 5, {"select 3,5", "click 3,5", "dblclick 3,5", "click 3,5"}},
  };
  for (const GestureCase& c : cases) {
    AppGrid g;
    g.Run(c.steps);
    EXPECT_EQ(g.Grid.CurrentColumn(), c.currentColumn) << c.name;
    EXPECT_EQ(g.Grid.CurrentRow(), c.currentRow) << c.name;
    EXPECT_EQ(g.Take(), c.events) << c.name;
    EXPECT_FALSE(g.EditorShown()) << c.name;
  }
}

TEST(PointerGestures, APressTakesTheFocusUnlessTheGridIsDisabledOrDesigned) {
  AppGrid g(2);
  g.Grid.SetEnabled(false);
  g.Run(Click(200, 26));
  EXPECT_FALSE(g.Host.HasFocus);
  g.Grid.SetEnabled(true);
  g.Grid.SetDesigning(true);
  g.Run(Click(200, 26));
  EXPECT_FALSE(g.Host.HasFocus);
  g.Grid.SetDesigning(false);
  g.Run(Click(200, 26));
  EXPECT_TRUE(g.Host.HasFocus);
}

TEST(PointerGestures, HeaderClicksFlipTheSortOrder) {
  AppGrid g(3);
  g.Run(Click(200, 8));
  EXPECT_TRUE(g.Grid.Columns().Item(3)->Sorted());
  EXPECT_EQ(g.Grid.Columns().Item(3)->SortKind(), skAscending);
  EXPECT_EQ(g.Column(3), (std::vector<std::string>{"t3.0", "t3.1", "t3.2"}));
  g.Run(Click(200, 8));
  EXPECT_EQ(g.Grid.Columns().Item(3)->SortKind(), skDescending);
  EXPECT_EQ(g.Column(3), (std::vector<std::string>{"t3.2", "t3.1", "t3.0"}));
  g.Run(Click(200, 8));
  EXPECT_EQ(g.Grid.Columns().Item(3)->SortKind(), skAscending);
  EXPECT_EQ(g.Column(3), (std::vector<std::string>{"t3.0", "t3.1", "t3.2"}));
  // Another header takes the sort over, ascending again.
  g.Take();
  g.Run(Click(100, 8));
  EXPECT_FALSE(g.Grid.Columns().Item(3)->Sorted());
  EXPECT_EQ(g.Take(), (Lines{"header click 2", "sort 2 asc"}));
}

TEST(PointerGestures, PressedHeaderIsShownUntilRelease) {
  AppGrid g(1);
  TStyleDisplay& style = g.Grid.View().Painter().Style();
  g.Host.Calls.clear();
  g.Grid.MouseDown(mbLeft, 0, 200, 8);
  EXPECT_EQ(g.Grid.Pointer().PressedHeader(), 3);
  EXPECT_EQ(style.PressedColumn, 3);
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (161,0,430,18)"}));
  g.Grid.MouseUp(mbLeft, 0, 200, 8);
  EXPECT_EQ(style.PressedColumn, -1);
  // A header without coCanClick is a drag candidate only.
  auto* c = g.Grid.Columns().Item(2);
  c->SetOptions(c->Options().Without(coCanClick));
  g.Take();
  g.Run(Click(100, 8));
  EXPECT_EQ(g.Grid.Pointer().PressedHeader(), -1);
  EXPECT_EQ(g.Take(), Lines{});
}

TEST(PointerCheckBox, ToggleRules) {
  {
    // Checked → unchecked, and a refused OnEditAccept leaves the cell alone.
    AppGrid g(3);
    g.Grid.CellAt(0, 1)->SetBoolean(true);
    g.Take();
    g.Run(Click(6, 42));
    EXPECT_FALSE(g.Grid.CellAt(0, 1)->GetBoolean());
    g.AcceptEdit = false;
    g.Take();
    g.Run(Click(6, 42));
    EXPECT_FALSE(g.Grid.CellAt(0, 1)->GetBoolean());
    EXPECT_EQ(g.Take(), (Lines{"select 0,1", "click 0,1", "accept 0,1 True"}));
  }
  {
    // Read-only grids and a refused OnBeforeEdit keep the box as it is.
    AppGrid g(3);
    g.Grid.SetReadOnly(true);
    g.Run(Click(6, 42));
    EXPECT_FALSE(g.Grid.CellAt(0, 1)->GetBoolean());
    g.Grid.SetReadOnly(false);
    g.Grid.OnBeforeEdit = [](TNxGridSender, int, int, bool& accept) { accept = false; };
    g.Run(Click(6, 42));
    EXPECT_FALSE(g.Grid.CellAt(0, 1)->GetBoolean());
  }
  {
    // The column's own OnChange follows a handled click; Space toggles through PlayKey.
    AppGrid g(3);
    auto* column = static_cast<TNxCheckBoxColumn*>(g.Grid.Columns().Item(0));
    int changes = 0;
    column->OnChange = [&](TNxCheckBoxColumn*) { ++changes; };
    g.Run(Click(6, 42));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(g.Grid.Pointer().PlayKey(0, 1, u' '));
    EXPECT_FALSE(g.Grid.CellAt(0, 1)->GetBoolean());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(g.Grid.Pointer().PlayKey(0, 1, u'x'));
    EXPECT_FALSE(g.Grid.CellAt(0, 1)->GetBoolean());
    EXPECT_FALSE(g.Grid.Pointer().PlayKey(3, 1, u' '));
    g.Grid.SetReadOnly(true);
    EXPECT_FALSE(g.Grid.Pointer().PlayKey(0, 1, u' '));
  }
}

TEST(PointerCheckBox, BoxRectangleFollowsTheAlignment) {
  TNxCheckBoxColumn column;
  auto* play = static_cast<TCheckBoxColumnPlay*>(column.Play());
  play->CellWidth = 27;
  play->CellHeight = 16;
  // The cell grown by one pixel: (-1, -1, 28, 17); the box 2 pixels in, centred vertically.
  EXPECT_EQ(play->BoxRect(), (platform::TGridRect{1, 3, 12, 14}));
  play->Themed = true;
  EXPECT_EQ(play->BoxRect(), (platform::TGridRect{1, 2, 14, 15}));
  column.SetAlignment(taRightJustify);
  EXPECT_EQ(play->BoxRect(), (platform::TGridRect{13, 2, 26, 15}));
}

TEST(PointerEditing, ClicksOpenTheEditorOnlyOnEditableColumns) {
  AppGrid g(3);
  auto* title = g.Grid.Columns().Item(3);
  title->SetOptions(title->Options().With(coEditing));
  g.Run(Click(200, 42));
  EXPECT_TRUE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.EditingColumn(), 3);
  EXPECT_EQ(g.Grid.EditingRow(), 1);
  // A click elsewhere applies and closes it before selecting.
  g.Host.EditWindows.back()->Type(u"!");
  g.Run(Click(100, 58));
  EXPECT_FALSE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.CellText(3, 1), u"t3.1!");
  // With goSecondClickEdit only a click on the cell that is already current opens it.
  g.Grid.SetOptions(g.Grid.Options().With(goSecondClickEdit));
  g.Run(Click(200, 26));
  EXPECT_FALSE(g.Grid.Editing());
  g.Run(Click(200, 26));
  EXPECT_TRUE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.EditingRow(), 0);
  // A right click closes it.
  g.Run(Click(100, 58, mbRight));
  EXPECT_FALSE(g.Grid.Editing());
}

// ---- column resizing

TEST(PointerColumnResize, GuidesFollowThePointerAndTheWidthIsSetOnRelease) {
  AppGrid g(2);
  g.Host.Calls.clear();
  // Column 2's right edge is at 161.
  g.Grid.MouseDown(mbLeft, 0, 160, 8);
  EXPECT_EQ(g.Grid.Pointer().ResizingColumn(), 2);
  EXPECT_EQ(g.Grid.Pointer().Guides(), (std::vector<platform::TGridRect>{{56, 0, 57, 337}, {161, 0, 162, 337}}));
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (56,0,57,337)", "invalidate (161,0,162,337)"}));
  g.Host.Calls.clear();
  g.Grid.MouseMove(kLeftHeld, 190, 30);
  EXPECT_EQ(g.Grid.Pointer().ResizeDelta(), 29);
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (161,0,162,337)", "invalidate (190,0,191,337)"}));
  // The guide paints inverted over the grid, only inside what is being painted.
  platform::TRecordingCanvas canvas({0, 0, 662, 337});
  g.Grid.View().PaintGrid(canvas, {150, 0, 200, 100});
  EXPECT_EQ(canvas.CallsStartingWith("invert"), (Lines{"invert (190,0,191,100)"}));
  // Not narrower than MinWidth (8): the guide stops at 56 + 8.
  g.Grid.MouseMove(kLeftHeld, 20, 30);
  EXPECT_EQ(g.Grid.Pointer().ResizeDelta(), 8 - 105);
  EXPECT_EQ(g.Grid.Pointer().Guides().back().Left, 64);
  g.Grid.MouseMove(kLeftHeld, 100, 30);
  g.Take();
  g.Grid.MouseUp(mbLeft, 0, 100, 30);
  EXPECT_EQ(g.Grid.Columns().Item(2)->Width(), 44);
  EXPECT_EQ(g.Take(), Lines{"resize 2"});
  EXPECT_TRUE(g.Grid.Pointer().Guides().empty());
  EXPECT_EQ(g.Grid.Pointer().ResizingColumn(), -1);
}

TEST(PointerColumnResize, MinWidthHoldsAtTheRelease) {
  AppGrid g(1);
  g.Grid.Columns().Item(3)->SetMinWidth(50);
  g.Run({Down(430, 8), Move(170, 8), Up(170, 8)});
  EXPECT_EQ(g.Grid.Columns().Item(3)->Width(), 50);
}

TEST(PointerColumnResize, CursorShowsTheResizeZoneInTheHeaderOnly) {
  AppGrid g(2);
  g.Grid.MouseMove(0, 160, 8);
  EXPECT_EQ(g.Host.Cursor, cursor::kHorzSplit);
  g.Grid.MouseMove(0, 100, 8);
  EXPECT_EQ(g.Host.Cursor, cursor::kDefault);
  // Just right of the last column still grabs its edge.
  g.Grid.MouseMove(0, 644, 8);
  EXPECT_EQ(g.Host.Cursor, cursor::kHorzSplit);
  g.Grid.MouseMove(0, 160, 30);
  EXPECT_EQ(g.Host.Cursor, cursor::kDefault);
}

TEST(PointerColumnResize, DoubleClickFitsTheColumnToItsWidestText) {
  AppGrid g(3);
  g.Grid.SetCellText(3, 1, u"a rather long title");  // 19 characters of 7 pixels
  g.Grid.Columns().Item(3)->SetPadding(2);
  g.Run({Down(430, 8), Up(430, 8), Down(430, 8, mbLeft, platform::kDoubleClickBit), Up(430, 8)});
  EXPECT_EQ(g.Grid.Columns().Item(3)->Width(), 2 * 2 + 19 * 7 + 5);
  // A double click on a header's face is a header double click.
  g.Take();
  g.Grid.MouseDown(mbLeft, platform::kDoubleClickBit, 100, 8);
  EXPECT_EQ(g.Take(), Lines{"header dblclick 2"});
}

// ---- row resizing

TEST(PointerRowResize, GuideStaysEightPixelsBelowTheRowTopAndSetsTheHeight) {
  AppGrid g(4);
  g.Grid.SetOptions({goHeader, goIndicator, goRowResizing});
  // Row 1 spans 34 … 50; its lower edge zone lies at y 48 … 50 in the indicator strip.
  g.Grid.MouseMove(0, 5, 49);
  EXPECT_EQ(g.Host.Cursor, cursor::kVertSplit);
  g.Grid.MouseMove(0, 5, 40);
  EXPECT_EQ(g.Host.Cursor, cursor::kIndicatorSelect);
  g.Grid.MouseMove(0, 5, 300);
  EXPECT_EQ(g.Host.Cursor, cursor::kDefault);

  g.Grid.MouseDown(mbLeft, 0, 5, 49);
  EXPECT_EQ(g.Grid.Pointer().ResizingRow(), 1);
  EXPECT_EQ(g.Grid.Pointer().RowGuideY(), 50);
  g.Grid.MouseMove(kLeftHeld, 5, 20);
  EXPECT_EQ(g.Grid.Pointer().RowGuideY(), 34 + 8);
  g.Grid.MouseMove(kLeftHeld, 5, 70);
  g.Take();
  g.Grid.MouseUp(mbLeft, 0, 5, 70);
  EXPECT_EQ(g.Grid.RowHeight(1), 36);
  EXPECT_EQ(g.Take(), Lines{"row height 1 36"});
  // A plain indicator press selects the row.
  g.Run(Click(5, 80));
  EXPECT_EQ(g.Grid.CurrentRow(), 2);
}

// ---- column dragging

TEST(PointerColumnDrag, StartsOutsideTheThreePixelSquareAndDropsOnAColumn) {
  AppGrid g(1);
  g.Grid.MouseDown(mbLeft, 0, 200, 8);
  g.Grid.MouseMove(kLeftHeld, 203, 11);
  EXPECT_EQ(g.Grid.Pointer().DraggedColumn(), -1);
  g.TakeInput();
  g.Grid.MouseMove(kLeftHeld, 204, 8);
  EXPECT_EQ(g.Grid.Pointer().DraggedColumn(), 3);
  EXPECT_EQ(g.Grid.Pointer().PressedHeader(), -1);
  // The box shows the header at its screen place (the client starts at 1000, 500) and the grid
  // keeps the mouse.
  EXPECT_EQ(g.TakeInput(), (Lines{"capture", "flyout 0 bounds (1161,500,1430,518)", "flyout 0 show"}));
  ASSERT_EQ(g.Host.Flyouts.size(), 1u);
  // Over column 1 (27 … 56): the box follows, centred with its bottom 4 pixels below the pointer;
  // the arrows mark column 1's left edge.
  g.Grid.MouseMove(kLeftHeld, 40, 10);
  EXPECT_EQ(g.Grid.Pointer().DropPosition(), 1);
  ASSERT_EQ(g.Host.Flyouts.size(), 3u);
  EXPECT_EQ(g.Host.Flyouts[0]->Bounds(), (platform::TGridRect{1040 - 134, 514 - 18, 1040 - 134 + 269, 514}));
  EXPECT_EQ(g.Host.Flyouts[1]->Bounds(), (platform::TGridRect{1023, 491, 1032, 500}));
  EXPECT_EQ(g.Host.Flyouts[2]->Bounds(), (platform::TGridRect{1023, 518, 1032, 527}));
  EXPECT_TRUE(g.Host.Flyouts[1]->Shown && g.Host.Flyouts[2]->Shown);
  EXPECT_EQ(g.Host.Flyouts[1]->Shape, TDragArrow::Shape(TDragArrow::adDown));
  EXPECT_EQ(g.Host.GlobalCursor, cursor::kDefault);
  g.Take();
  g.Grid.MouseUp(mbLeft, 0, 40, 10);
  EXPECT_EQ(g.Grid.Columns().Item(3)->Position(), 1);
  EXPECT_EQ(g.Take(), Lines{"move col 3 3->1"});
  EXPECT_FALSE(g.Host.Flyouts[0]->Shown || g.Host.Flyouts[1]->Shown || g.Host.Flyouts[2]->Shown);
  EXPECT_FALSE(g.Host.Captured);
  EXPECT_EQ(g.Grid.Pointer().DraggedColumn(), -1);
  EXPECT_FALSE(g.Grid.Columns().Item(3)->Sorted());  // a drag is no header click
}

TEST(PointerColumnDrag, DropRules) {
  struct Case {
    const char* name;
    TGridOptions options;
    int fixedCols;
    int pressX, dropX, dropY;
    int position;  // of column 3 afterwards
    bool visible;
    int cursorOver;  // global cursor before the drop
  } cases[] = {
      {"moving right marks the target's right edge", {goHeader}, 0, 200, 500, 8, 5, true, cursor::kDefault},
      {"a drop outside the header changes nothing", {goHeader}, 0, 200, 200, 100, 3, true, cursor::kColumnNoDrag},
      {"outside the header with goCanHideColumn hides", {goHeader, goCanHideColumn}, 0, 200, 200, 100, 3, false,
       cursor::kColumnNoDrag},
      {"locked fixed columns refuse a drop among them", {goHeader, goLockFixedCols}, 2, 200, 40, 8, 3, true,
       cursor::kColumnNoDrag},
      {"locked fixed columns allow a drop behind them", {goHeader, goLockFixedCols}, 2, 200, 100, 8, 2, true,
       cursor::kDefault},
      {"unlocked fixed columns take the column", {goHeader}, 2, 200, 40, 8, 1, true, cursor::kDefault},
  };
  for (const Case& c : cases) {
    AppGrid g(1);
    g.Grid.SetOptions(c.options);
    g.Grid.SetFixedCols(c.fixedCols);
    g.Run({Down(c.pressX, 8), Move(c.pressX + 10, 8), Move(c.dropX, c.dropY)});
    EXPECT_EQ(g.Host.GlobalCursor, c.cursorOver) << c.name;
    const bool arrows = c.cursorOver == cursor::kDefault;
    EXPECT_EQ(g.Grid.Pointer().DownArrow().Visible(), arrows) << c.name;
    g.Grid.MouseUp(mbLeft, 0, c.dropX, c.dropY);
    EXPECT_EQ(g.Grid.Columns().Item(3)->Position(), c.position) << c.name;
    EXPECT_EQ(g.Grid.Columns().Item(3)->Visible(), c.visible) << c.name;
    EXPECT_EQ(g.Host.GlobalCursor, cursor::kDefault) << c.name;
  }
}

TEST(PointerColumnDrag, DisabledMovingAndCancelling) {
  {
    AppGrid g(1);
    g.Grid.SetOptions({goHeader, goDisableColumnMoving});
    g.Run({Down(200, 8), Move(260, 8)});
    EXPECT_EQ(g.Grid.Pointer().DraggedColumn(), -1);
    auto* c = g.Grid.Columns().Item(2);
    c->SetOptions(c->Options().With(coDisableMoving));
    g.Grid.SetOptions({goHeader});
    g.Run({Up(260, 8), Down(100, 8), Move(140, 8)});
    EXPECT_EQ(g.Grid.Pointer().DraggedColumn(), -1);
  }
  {
    // Cancelling (focus loss, another application) hides the box and arrows and lets go.
    AppGrid g(1);
    g.Run({Down(200, 8), Move(210, 8), Move(40, 8)});
    ASSERT_EQ(g.Host.Flyouts.size(), 3u);
    g.Grid.Pointer().CancelDrag();
    EXPECT_FALSE(g.Host.Flyouts[0]->Shown || g.Host.Flyouts[1]->Shown || g.Host.Flyouts[2]->Shown);
    EXPECT_FALSE(g.Host.Captured);
    g.Grid.MouseUp(mbLeft, 0, 40, 8);
    EXPECT_EQ(g.Grid.Columns().Item(3)->Position(), 3);
  }
  {
    // Without floating windows the drag still moves the column.
    TNxGrid grid;
    for (int i = 0; i < 3; ++i) grid.Columns().Add<TNxTextColumn>();
    grid.MouseDown(mbLeft, 0, 200, 8);
    grid.MouseMove(kLeftHeld, 190, 8);
    grid.MouseMove(kLeftHeld, 20, 8);
    grid.MouseUp(mbLeft, 0, 20, 8);
    EXPECT_EQ(grid.Columns().Item(2)->Position(), 0);
  }
}

TEST(PointerColumnDrag, TheBoxPaintsThePlainHeaderWithABlackEdge) {
  AppGrid g(1);
  g.Grid.SetHeaderStyle(hsOffice2007);
  g.Run({Down(200, 8), Move(210, 8)});
  ASSERT_FALSE(g.Host.Flyouts.empty());
  platform::TRecordingCanvas canvas({0, 0, 269, 18});
  g.Host.Flyouts[0]->OnPaint(canvas);
  ASSERT_FALSE(canvas.Calls.empty());
  // The plain (hsAuto, unthemed) face, the caption, then the black right and bottom edge.
  EXPECT_EQ(canvas.Calls.front().rfind("fill (0,0,268,17)", 0), 0u) << canvas.Calls.front();
  EXPECT_EQ(canvas.CallsStartingWith("text").size(), 1u);
  EXPECT_EQ(canvas.Calls.back(), "line (268,0) (268,17) (-1,17) $000000");
}

// ---- row moving

TEST(PointerRowMove, StartsOutsideTheFivePixelSquareAndMovesTheRow) {
  AppGrid g(6);
  g.Grid.SetOptions({goHeader, goRowMoving});
  g.Grid.MouseDown(mbLeft, 0, 200, 42);  // row 1
  g.Grid.MouseMove(kLeftHeld, 205, 47);
  EXPECT_EQ(g.Grid.Pointer().MovingRow(), -1);
  g.Grid.MouseMove(kLeftHeld, 200, 48);
  EXPECT_EQ(g.Grid.Pointer().MovingRow(), 1);
  EXPECT_EQ(g.Host.GlobalCursor, cursor::kDrag);
  g.Host.Calls.clear();
  g.Grid.MouseMove(kLeftHeld, 200, 75);  // row 3
  EXPECT_EQ(g.Grid.Pointer().DropRow(), 3);
  // The marker sits one pixel above row 3's top (66): the old one at row 1 goes.
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (0,31,643,36)", "invalidate (0,63,643,68)"}));
  platform::TRecordingCanvas canvas({0, 0, 662, 337});
  g.Grid.View().PaintGrid(canvas, {});
  const Lines tail(canvas.Calls.end() - 3, canvas.Calls.end());
  EXPECT_EQ(tail, (Lines{"fill (0,63,3,68) $0000FF", "fill (640,63,643,68) $0000FF", "line (8,65) (635,65) $0000FF"}));
  g.Take();
  g.Grid.MouseUp(mbLeft, 0, 200, 75);
  // Dropped before row 3: the row lands at 2.
  EXPECT_EQ(g.Take(), (Lines{"row move 1->2", "after row move 1->2", "select 3,2"}));
  EXPECT_EQ(g.Grid.CellText(3, 2), u"t3.1");
  EXPECT_EQ(g.Grid.CurrentRow(), 2);
  EXPECT_EQ(g.Grid.Pointer().MovingRow(), -1);
  EXPECT_EQ(g.Host.GlobalCursor, cursor::kDefault);
}

TEST(PointerRowMove, ARefusedMoveKeepsTheRows) {
  AppGrid g(4);
  g.Grid.SetOptions({goHeader, goRowMoving});
  g.Grid.OnRowMove = [](TNxGridSender, int, int, bool& accept) { accept = false; };
  g.Run({Down(200, 26), Move(200, 40), Move(200, 75), Up(200, 75)});
  EXPECT_EQ(g.Grid.CellText(3, 0), u"t3.0");
  EXPECT_EQ(g.Grid.CurrentRow(), 0);
  // Without goRowMoving a drag over rows only selects.
  g.Grid.SetOptions({goHeader});
  g.Grid.OnRowMove = nullptr;
  g.Run({Down(200, 26), Move(200, 75), Up(200, 75)});
  EXPECT_EQ(g.Grid.Pointer().MovingRow(), -1);
  EXPECT_EQ(g.Grid.CellText(3, 0), u"t3.0");
}

TEST(PointerRowMove, TheViewScrollsAtTheTopAndBelowTheLastFullRow) {
  AppGrid g(30);
  g.Grid.SetOptions({goHeader, goRowMoving});
  // 19 rows fit fully (18 … 322); row 19 shows in part below them.
  ASSERT_EQ(g.Grid.LastFullyVisibleRow(), 18);
  g.Run({Down(200, 100), Move(200, 200), Move(200, 330)});
  EXPECT_EQ(g.Grid.TopRow(), 1);
  EXPECT_EQ(g.Grid.Pointer().DropRow(), 19);
  g.Grid.MouseMove(kLeftHeld, 200, 20);  // over the top row, now row 1
  EXPECT_EQ(g.Grid.TopRow(), 0);
  g.Grid.MouseUp(mbLeft, 0, 200, 20);
  EXPECT_EQ(g.Grid.CellText(3, 0), u"t3.5");
}

TEST(PointerGestures, OtherPartsAndSelections) {
  {
    AppGrid g(3);
    g.Grid.SetOptions({goHeader, goInput, goFooter});
    g.Run(Click(200, 320));
    EXPECT_EQ(g.Take(), Lines{"footer click 3"});
    // A click on the input line opens the editor on the column's input cell.
    g.Run(Click(200, 25));
    EXPECT_TRUE(g.Grid.Editing());
    EXPECT_EQ(g.Grid.EditingColumn(), 3);
    EXPECT_EQ(g.Grid.EditingRow(), -1);
  }
  {
    // A right click on a marked row keeps the marks for a context menu; on an unmarked row it
    // starts afresh.
    AppGrid g(8);
    g.Grid.SetOptions({goHeader, goMultiSelect, goSelectFullRow});
    g.Run(Click(200, 42));
    g.Run({Down(200, 74, mbLeft, kShiftCtrl), Up(200, 74)});
    ASSERT_EQ(g.Grid.SelectedRowTotal(), 2);
    g.Run(Click(200, 74, mbRight));
    EXPECT_EQ(g.Grid.SelectedRowTotal(), 2);
    g.Run(Click(200, 106, mbRight));
    EXPECT_EQ(g.Grid.SelectedRowTotal(), 1);
    EXPECT_TRUE(g.Grid.RowSelected(5));
  }
  {
    // A press in the partly visible last row scrolls it into view.
    AppGrid g(30);
    g.Run(Click(200, 330));
    EXPECT_EQ(g.Grid.CurrentRow(), 19);
    EXPECT_EQ(g.Grid.TopRow(), 1);
  }
}

TEST(PointerRowResize, DoubleClickOnTheEdgeFitsTheRowToItsText) {
  AppGrid g(3);
  g.Grid.SetOptions({goHeader, goIndicator, goRowResizing});
  g.Grid.SetRowHeight(1, 30);
  g.Take();
  // Row 1 spans 34 … 64; texts are 13 high, so it shrinks to RowSize.
  g.Grid.MouseDown(mbLeft, platform::kDoubleClickBit, 5, 63);
  EXPECT_EQ(g.Take(), Lines{"row height 1 16"});
}

// ---- hints, cursors, mouse enter and leave

TEST(PointerHints, TextFitHeaderAndApplicationHints) {
  AppGrid g(3);
  // Column 1 is 29 wide: "t1.0" (28 + 5) does not fit, so its full text shows at the cell.
  g.Grid.MouseMove(0, 40, 26);
  EXPECT_EQ(g.Host.HintText, u"t1.0");
  EXPECT_EQ(g.Host.HintPoint, (platform::TGridPoint{27, 18}));
  // The title fits; the application's hint shows instead, or none.
  g.Grid.MouseMove(0, 200, 26);
  EXPECT_EQ(g.Host.HintText, u"");
  g.Grid.OnCellHint = [](TNxGridSender, int c, int r, std::u16string& v) {
    if (r == 1) v = u"hint " + NarrowToWide(std::to_string(c));
  };
  g.Grid.MouseMove(0, 200, 42);
  EXPECT_EQ(g.Host.HintText, u"hint 3");
  g.Grid.Columns().Item(3)->Header().SetHint(u"the title");
  g.Grid.MouseMove(0, 200, 8);
  EXPECT_EQ(g.Host.HintText, u"the title");
  EXPECT_EQ(g.Host.HintPoint, (platform::TGridPoint{161, 20}));
  g.Grid.MouseMove(0, 660, 100);
  EXPECT_EQ(g.Host.HintText, u"");
  g.Grid.Columns().Item(5)->SetCursor(7);
  g.Grid.MouseMove(0, 500, 42);
  EXPECT_EQ(g.Host.Cursor, 7);
}

TEST(PointerHints, HotHeadersAndLeaving) {
  AppGrid g(2);
  Lines events;
  g.Grid.OnMouseEnter = [&](TNxGridSender) { events.push_back("enter"); };
  g.Grid.OnMouseLeave = [&](TNxGridSender) { events.push_back("leave"); };
  g.Grid.SetHeaderStyle(hsOffice2010);
  g.Grid.MouseEntered();
  g.Host.Calls.clear();
  g.Grid.MouseMove(0, 200, 8);
  EXPECT_EQ(g.Grid.Pointer().HotHeader(), 3);
  EXPECT_EQ(g.Host.Calls, Lines{"invalidate (161,0,430,18)"});
  g.Host.Calls.clear();
  g.Grid.MouseMove(0, 100, 8);
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (161,0,430,18)", "invalidate (56,0,161,18)"}));
  g.Grid.Columns().Item(2)->Header().SetHint(u"h");
  g.Grid.MouseMove(0, 200, 8);
  g.Grid.MouseMove(0, 100, 8);
  EXPECT_EQ(g.Host.HintText, u"h");
  g.Grid.MouseLeft();
  EXPECT_EQ(g.Grid.Pointer().HotHeader(), -1);
  EXPECT_EQ(g.Host.HintText, u"");
  EXPECT_EQ(events, (Lines{"enter", "leave"}));
}

}  // namespace
}  // namespace yl
