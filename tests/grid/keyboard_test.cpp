// The grid's keyboard: the key table (arrows, Tab, Page Up/Down, Home/End), Enter, type-ahead
// search with the host's timer, dialog codes and focus.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridKeyboard.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

namespace vk = platform::vk;
namespace dlgc = platform::dlgc;
using Lines = std::vector<std::string>;

// Three text columns 80 wide in a 200 x 100 client: the header takes 18 pixels, so five rows of 16
// fit the body and the last column sticks out by 40 pixels. Twelve rows; row 3 is hidden and
// OnBeforeSelect refuses the rows in Refused (row 6 to begin with). Eleven rows are shown, so the
// vertical bar ends at position 6, where TopRow is 7.
struct KeyGrid {
  // Host is declared before Grid, so it is already constructed when Grid's constructor receives
  // its address; members are built in declaration order.
  platform::TRecordingGridHost Host{200, 100};
  TNxGrid Grid{&Host};
  Lines Events;
  // OnBeforeSelect reads this set on every call, so a case can add or remove refused rows after
  // construction without registering the handler again.
  std::set<int> Refused{6};
  // -1 leaves the column that OnSelectionMove is given unchanged.
  int MoveToColumn = -1;  // OnSelectionMove answers this column when set

  KeyGrid() {
    // Three default-width columns of 80 make 240 pixels in a 200-pixel client, which is where the
    // "horz 40" in the Right, Tab and End cases comes from.
    for (int i = 0; i < 3; ++i) Grid.Columns().Add<TNxTextColumn>();
    Grid.AppendRows(12);
    // With row 3 hidden the shown order is 0,1,2,4,5,6,7,8,9,10,11, so shown index and row number
    // differ by one from row 4 on; every expected TopRow below is counted in this order.
    Grid.SetRowVisible(3, false);
    // The answer depends only on the row; the column argument is ignored.
    Grid.OnBeforeSelect = [this](TNxGridSender, int, int r, bool& accept) { accept = !Refused.count(r); };
    // Logged as "select c,r" so the tables can compare the final cell directly.
    Grid.OnSelectCell = [this](TNxGridSender, int c, int r) { Events.push_back(Cell("select", c, r)); };
    Grid.OnInputSelectCell = [this](TNxGridSender, int c) { Events.push_back("input select " + std::to_string(c)); };
    // The column arrives by reference: the handler logs the grid's proposal first and only then
    // may overwrite it, so a case can see both the proposed column in "move" and the final one in
    // "select".
    Grid.OnSelectionMove = [this](TNxGridSender, int& c, int r, TMoveSelectionKey how) {
      // Indexed by the TMoveSelectionKey value, so the order of these names has to follow that
      // enum's order.
      static const char* const kHow[] = {"undefined", "arrows", "tab", "enter"};
      Events.push_back(Cell("move", c, r) + " " + kHow[how]);
      if (MoveToColumn >= 0) c = MoveToColumn;
    };
  }

  // Cell("select", 1, 4) gives "select 1,4".
  static std::string Cell(const char* what, int c, int r) {
    return std::string(what) + " " + std::to_string(c) + "," + std::to_string(r);
  }

  // Makes (column, row) current with the view at a vertical position, and forgets what that fired.
  void Start(int column, int row, int vertPosition = 0) {
    // Selecting may scroll the view to show the cell, so the scroll position is set afterwards;
    // this way the view a case names is the one in place when the key arrives.
    Grid.SelectCell(column, row);
    Grid.VertScrollBar().SetPosition(vertPosition);
    // Clearing after both calls drops the selections and posted keys that the setup itself caused,
    // so only the key under test is recorded.
    Events.clear();
    Host.Input.clear();
  }

  // The current cell, the view and, when present, the input line and the marked rows.
  std::string State() {
    // For example "(1,4) top 0 horz 0"; " input" and " marks …" are appended only when they apply.
    std::string s = "(" + std::to_string(Grid.CurrentColumn()) + "," + std::to_string(Grid.CurrentRow()) + ") top " +
                    std::to_string(Grid.TopRow()) + " horz " + std::to_string(Grid.HorzPosition());
    if (Grid.InputLineActive()) s += " input";
    std::string marks;
    for (int r = 0; r < Grid.RowTotal(); ++r)
      if (Grid.RowSelected(r)) marks += (marks.empty() ? "" : ",") + std::to_string(r);
    if (!marks.empty()) s += " marks " + marks;
    return s;
  }

  // Up from the first row puts the keyboard on the input line, in `column`.
  void OnInputLine(int column) {
    // goInput must be on before Up is pressed; without it, Up on the first row does nothing (see
    // the table case without Setup).
    Grid.SetOptions(Grid.Options().With(goInput));
    Grid.SelectCell(column, 0);
    // KeyDown takes the key by reference, so it needs an lvalue rather than the constant.
    int up = vk::kUp;
    Grid.KeyDown(up, 0);
  }

  Lines Posted() {
    Lines out;
    for (const std::string& line : Host.Input)
      if (line.rfind("post key", 0) == 0) out.push_back(line);
    return out;
  }
};

// One row of the parameterized key table: the setup, the start cell and view, the key, and the
// expected state, events and consumption.
struct KeyCase {
  const char* Name;
  // Runs before Start, so options such as WantTabs or hidden columns are already in force when the
  // start cell is selected.
  std::function<void(KeyGrid&)> Setup;  // options; null: the defaults
  int Column, Row, VertPosition;         // the start
  int Key;
  TShiftState Shift;
  std::string Want;    // KeyGrid::State() afterwards
  Lines WantEvents;    // selection moves, selections and keys posted to the parent
  // True when KeyDown is expected to set the key to 0, which means the grid consumed it.
  bool WantUsed = true;
};

// Tab reaches the grid's navigation only with WantTabs on, so every Tab case starts from this
// setup or one like it.
const auto kWantTabs = [](KeyGrid& g) { g.Grid.SetWantTabs(true); };
// Full-row plus multi-select is the mode in which Shift and Home/End change the "marks" part of
// State().
const auto kFullRowMulti = [](KeyGrid& g) {
  g.Grid.SetOptions(g.Grid.Options().With(goSelectFullRow).With(goMultiSelect));
};

// Worked example for "Down passes a refused row": from row 5, row 6 is refused and row 7 is taken;
// row 7 is shown index 6, and with five rows fitting the top must be shown index 2, which is row
// 2.
const KeyCase kKeyCases[] = {
    // ---- Down and Up
    {"Down moves to the next row", nullptr, 1, 0, 0, vk::kDown, 0, "(1,1) top 0 horz 0", {"select 1,1"}},
    {"Down skips a hidden row", nullptr, 1, 2, 0, vk::kDown, 0, "(1,4) top 0 horz 0", {"select 1,4"}},
    {"Down passes a refused row and scrolls the new row into view", nullptr, 1, 5, 0, vk::kDown, 0,
     "(1,7) top 2 horz 0", {"select 1,7"}},
    {"Down at the last shown row does nothing", nullptr, 1, 11, 6, vk::kDown, 0, "(1,11) top 7 horz 0", {}},
    {"Down at the last shown row before hidden rows does nothing",
     [](KeyGrid& g) { g.Grid.SetRowVisible(11, false); }, 1, 10, 5, vk::kDown, 0, "(1,10) top 6 horz 0", {}},
    {"Up moves to the nearest shown row above", nullptr, 1, 4, 0, vk::kUp, 0, "(1,2) top 0 horz 0", {"select 1,2"}},
    {"Up passes a refused row", nullptr, 1, 7, 0, vk::kUp, 0, "(1,5) top 0 horz 0", {"select 1,5"}},
    {"Up above TopRow scrolls up one line", nullptr, 1, 2, 2, vk::kUp, 0, "(1,1) top 1 horz 0", {"select 1,1"}},
    {"Up at the first shown row does nothing", nullptr, 1, 0, 0, vk::kUp, 0, "(1,0) top 0 horz 0", {}},
    {"Up at the first shown row activates the input line",
     [](KeyGrid& g) { g.Grid.SetOptions(g.Grid.Options().With(goInput)); }, 1, 0, 0, vk::kUp, 0,
     "(1,0) top 0 horz 0 input", {}},
    {"Down on the input line goes back to the rows",
     [](KeyGrid& g) { g.OnInputLine(1); }, 1, 0, 0, vk::kDown, 0, "(1,0) top 0 horz 0", {}},
    {"Shift+Down extends the row marks in multi-select full-row mode", kFullRowMulti, 0, 1, 0, vk::kDown, kShiftShift,
     "(0,2) top 0 horz 0 marks 1,2", {"select 0,2"}},
    {"Shift+Down in cell mode only moves", nullptr, 0, 1, 0, vk::kDown, kShiftShift, "(0,2) top 0 horz 0",
     {"select 0,2"}},

    // ---- Left and Right
    {"Right moves to the next column", nullptr, 0, 1, 0, vk::kRight, 0, "(1,1) top 0 horz 0",
     {"move 1,1 arrows", "select 1,1"}},
    {"Right scrolls the last column into view", nullptr, 1, 1, 0, vk::kRight, 0, "(2,1) top 0 horz 40",
     {"move 2,1 arrows", "select 2,1"}},
    {"Right at the last column stays", nullptr, 2, 1, 0, vk::kRight, 0, "(2,1) top 0 horz 0", {}},
    {"Left passes a disabled column", [](KeyGrid& g) { g.Grid.Columns()[1]->SetEnabled(false); }, 2, 1, 0, vk::kLeft,
     0, "(0,1) top 0 horz 0", {"move 0,1 arrows", "select 0,1"}},
    {"Right in full-row mode scrolls the view by a line",
     [](KeyGrid& g) { g.Grid.SetOptions(g.Grid.Options().With(goSelectFullRow)); }, 0, 1, 0, vk::kRight, 0,
     "(0,1) top 0 horz 5 marks 1", {}},
    {"Left in full-row mode moves the cell when the selected cell is shown",
     [](KeyGrid& g) {
       // The appearance option is set together with full-row mode; the case name ties the cell
       // move to the selected cell being shown, while the Right case without it only scrolls.
       g.Grid.SetOptions(g.Grid.Options().With(goSelectFullRow));
       g.Grid.SetAppearanceOptions(g.Grid.AppearanceOptions().With(aoIndicateSelectedCell));
     },
     1, 1, 0, vk::kLeft, 0, "(0,1) top 0 horz 0 marks 1", {"move 0,1 arrows", "select 0,1"}},

    // ---- Tab
    {"Tab moves to the next column", kWantTabs, 0, 1, 0, vk::kTab, 0, "(1,1) top 0 horz 0",
     {"move 1,1 tab", "select 1,1"}},
    {"Tab at the last column goes to the first column of the next shown row", kWantTabs, 2, 2, 0, vk::kTab, 0,
     "(0,4) top 0 horz 0", {"move 0,4 tab", "select 0,4"}},
    {"Tab at the last cell hands the focus on and selects the first row", kWantTabs, 2, 11, 6, vk::kTab, 0,
     "(0,0) top 0 horz 0", {"post key 9 shift 0", "move 0,0 tab", "select 0,0"}},
    {"Tab at the last cell without TabLeaveControl only wraps",
     [](KeyGrid& g) {
       g.Grid.SetWantTabs(true);
       // With TabLeaveControl off, the expected events have no "post key" line; the selection
       // still wraps to (0,0).
       g.Grid.SetTabLeaveControl(false);
     },
     2, 11, 6, vk::kTab, 0, "(0,0) top 0 horz 0", {"move 0,0 tab", "select 0,0"}},
    {"Shift+Tab moves to the previous column", kWantTabs, 2, 1, 0, vk::kTab, kShiftShift, "(1,1) top 0 horz 0",
     {"move 1,1 tab", "select 1,1"}},
    {"Shift+Tab at the first column goes to the last column of the row above", kWantTabs, 0, 4, 0, vk::kTab,
     kShiftShift, "(2,2) top 0 horz 40", {"move 2,2 tab", "select 2,2"}},
    {"Shift+Tab at the first cell hands the focus back and goes to the last cell", kWantTabs, 0, 0, 0, vk::kTab,
     kShiftShift, "(2,11) top 7 horz 40", {"post key 9 shift 1", "move 2,11 tab", "select 2,11"}},
    {"OnSelectionMove chooses the column Tab goes to",
     [](KeyGrid& g) {
       g.Grid.SetWantTabs(true);
       // The grid proposes column 2 (seen in "move 2,1 tab"); the handler replaces it with 0, so
       // the selection lands on (0,1).
       g.MoveToColumn = 0;
     },
     1, 1, 0, vk::kTab, 0, "(0,1) top 0 horz 0", {"move 2,1 tab", "select 0,1"}},
    {"Tab on the input line walks the input cells",
     [](KeyGrid& g) {
       g.Grid.SetWantTabs(true);
       // WantTabs is set before the input line is entered. Tab from input column 2 wraps to input
       // column 0 and reports it through OnInputSelectCell instead of OnSelectCell.
       g.OnInputLine(2);
     },
     2, 0, 0, vk::kTab, 0, "(0,0) top 0 horz 0 input", {"post key 9 shift 0", "move 0,0 tab", "input select 0"}},

    // ---- Page Down and Page Up (five rows fit)
    {"Page Down goes to the last row that fits", nullptr, 1, 0, 0, vk::kNext, 0, "(1,5) top 0 horz 0",
     {"select 1,5"}},
    {"Page Down from the last row that fits moves and scrolls a page", nullptr, 1, 5, 0, vk::kNext, 0,
     "(1,10) top 6 horz 0", {"select 1,10"}},
    {"Page Down with less than a page below goes to the last shown row", nullptr, 1, 9, 2, vk::kNext, 0,
     "(1,11) top 7 horz 0", {"select 1,11"}},
    {"Page Up goes to TopRow", nullptr, 1, 5, 2, vk::kPrior, 0, "(1,2) top 2 horz 0", {"select 1,2"}},
    {"Page Up from TopRow moves and scrolls a page", nullptr, 1, 7, 6, vk::kPrior, 0, "(1,1) top 1 horz 0",
     {"select 1,1"}},
    {"Page Up stops at the first shown row", nullptr, 1, 2, 2, vk::kPrior, 0, "(1,0) top 0 horz 0", {"select 1,0"}},

    // ---- Home and End
    {"End makes the last shown row current and scrolls to the end", nullptr, 1, 2, 0, vk::kEnd, 0,
     "(1,11) top 7 horz 0", {"select 1,11"}},
    {"Home makes the first shown row current and scrolls to the top",
     [](KeyGrid& g) { g.Grid.SetRowVisible(0, false); }, 1, 9, 5, vk::kHome, 0, "(1,1) top 1 horz 0",
     {"select 1,1"}},
    {"End with hebLeftRight goes to the last visible column and shows it",
     [](KeyGrid& g) { g.Grid.SetHomeEndBehaviour(hebLeftRight); }, 0, 1, 0, vk::kEnd, 0, "(2,1) top 0 horz 40",
     {"select 2,1"}},
    {"End with hebLeftRight passes a hidden last column",
     [](KeyGrid& g) {
       g.Grid.SetHomeEndBehaviour(hebLeftRight);
       g.Grid.Columns()[2]->SetVisible(false);
     },
     0, 1, 0, vk::kEnd, 0, "(1,1) top 0 horz 0", {"select 1,1"}},
    {"Home with hebLeftRight goes to the first enabled column",
     [](KeyGrid& g) {
       g.Grid.SetHomeEndBehaviour(hebLeftRight);
       g.Grid.Columns()[0]->SetEnabled(false);
     },
     2, 1, 0, vk::kHome, 0, "(1,1) top 0 horz 0", {"select 1,1"}},
    {"Shift+End marks the rows from the current one to the last", kFullRowMulti, 0, 8, 2, vk::kEnd, kShiftShift,
     "(0,11) top 7 horz 0 marks 8,9,10,11", {"select 0,11"}},
    {"Shift+Home marks the rows from the first to the current one", kFullRowMulti, 0, 2, 0, vk::kHome, kShiftShift,
     "(0,0) top 0 horz 0 marks 0,1,2", {"select 0,0"}},
    {"End without Shift moves the single mark", kFullRowMulti, 0, 8, 2, vk::kEnd, 0, "(0,11) top 7 horz 0 marks 11",
     {"select 0,11"}},

    // ---- keys the grid leaves alone
    {"goDisableKeys turns the keys off",
     [](KeyGrid& g) { g.Grid.SetOptions(g.Grid.Options().With(goDisableKeys)); }, 1, 1, 0, vk::kDown, 0,
     "(1,1) top 0 horz 0", {}, false},
    {"Other keys are not used", nullptr, 1, 1, 0, vk::kF2, 0, "(1,1) top 0 horz 0", {}, false},
};

// Each KeyCase becomes its own test instance.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, MovesTheCurrentCell) {
  const KeyCase& c = GetParam();
  KeyGrid g;
  if (c.Setup) c.Setup(g);
  g.Start(c.Column, c.Row, c.VertPosition);
  // KeyDown zeroes the key it uses, so the key is copied out of the const table first.
  int key = c.Key;
  g.Grid.KeyDown(key, c.Shift);
  EXPECT_EQ(g.State(), c.Want);
  // Posted keys are placed before the grid's events by construction, so WantEvents lists posts
  // first whatever their real interleaving.
  Lines events = g.Posted();
  events.insert(events.end(), g.Events.begin(), g.Events.end());
  EXPECT_EQ(events, c.WantEvents);
  // Compared against WantUsed, which defaults to true; only the cases for keys the grid leaves
  // alone expect a non-zero key.
  EXPECT_EQ(key == 0, c.WantUsed);
}

// gtest test names may contain only letters, digits and underscores, so everything else is
// dropped: "Shift+Down extends…" becomes "ShiftDownextends…". The names stay distinct only because
// the table's names do.
std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) {
  std::string name;
  for (const char* p = info.param.Name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keyboard, KeyTable, ::testing::ValuesIn(kKeyCases), CaseName);

TEST(Keyboard, RowMovesAskOnBeforeSelectForEachCandidateRow) {
  KeyGrid g;
  // Start runs while the fixture's own handler is installed, so the start selection is not counted
  // in `asked`.
  g.Start(1, 5);
  Lines asked;
  // Replaces the fixture's handler: it records every question and refuses only row 6, independent
  // of Refused.
  g.Grid.OnBeforeSelect = [&](TNxGridSender, int c, int r, bool& accept) {
    asked.push_back(KeyGrid::Cell("before", c, r));
    accept = r != 6;
  };
  int key = vk::kDown;
  g.Grid.KeyDown(key, 0);
  // The candidates first (6 refused, 7 accepted), then SelectCell's own question.
  EXPECT_EQ(asked, (Lines{"before 1,6", "before 1,7", "before 1,7"}));

  // Row 11 at position 6 is the last shown row with the view at its end; no row below can be a
  // candidate, so no question is asked.
  g.Start(1, 11, 6);
  asked.clear();
  key = vk::kDown;
  g.Grid.KeyDown(key, 0);
  EXPECT_TRUE(asked.empty());
}

// ---- Enter (character input)

struct EnterCase {
  const char* Name;
  bool WantReturns;
  TSelectionMoveDirection Direction;
  int Column, Row;
  std::string Want;
  Lines WantEvents;
};

// Down from row 2 skips hidden row 3, and Up from 7 passes refused row 6. Only Right and Left go
// through OnSelectionMove, tagged "enter"; mdNone consumes Enter without moving.
const EnterCase kEnterCases[] = {
    {"Down", true, mdDown, 1, 2, "(1,4) top 0 horz 0", {"select 1,4"}},
    {"Up", true, mdUp, 1, 7, "(1,5) top 0 horz 0", {"select 1,5"}},
    {"Right", true, mdRight, 0, 1, "(1,1) top 0 horz 0", {"move 1,1 enter", "select 1,1"}},
    {"Left", true, mdLeft, 1, 1, "(0,1) top 0 horz 0", {"move 0,1 enter", "select 0,1"}},
    {"None", true, mdNone, 1, 1, "(1,1) top 0 horz 0", {}},
    {"WithoutWantReturns", false, mdDown, 1, 1, "(1,1) top 0 horz 0", {}},
};

class EnterTable : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterTable, MovesBySelectionMoveDirection) {
  const EnterCase& c = GetParam();
  KeyGrid g;
  g.Grid.SetWantReturns(c.WantReturns);
  g.Grid.SetSelectionMoveDirection(c.Direction);
  g.Start(c.Column, c.Row);
  // KeyPress also takes its character by reference and zeroes it when the grid uses it.
  char16_t key = u'\r';
  g.Grid.KeyPress(key);
  EXPECT_EQ(g.State(), c.Want);
  EXPECT_EQ(g.Events, c.WantEvents);
  // Enter is consumed exactly when WantReturns is on, even for mdNone.
  EXPECT_EQ(key == 0, c.WantReturns);
}

// These names are already plain words, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Keyboard, EnterTable, ::testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Keyboard, EnterOnTheInputLineAddsARowOnlyInImAllways) {
  // The enumerator is spelled as the grid declares it.
  for (TInputEnterMode mode : {imAllways, imEditing}) {
    SCOPED_TRACE(mode == imAllways ? "imAllways" : "imEditing");
    KeyGrid g;
    g.Grid.SetWantReturns(true);
    g.Grid.SetInputEnterMode(mode);
    g.OnInputLine(0);
    // The input value is set after the input line is active and before Enter, so Enter has text to
    // add.
    g.Grid.Columns()[0]->SetInputValue(u"new");
    char16_t key = u'\r';
    g.Grid.KeyPress(key);
    EXPECT_EQ(key, 0);
    // The fixture has 12 rows (0–11), so a row added by Enter makes 13 and sits at index 12.
    EXPECT_EQ(g.Grid.RowTotal(), mode == imAllways ? 13 : 12);
    EXPECT_EQ(g.Grid.CellText(0, 12), mode == imAllways ? u"new" : u"");
    // In both modes the keyboard stays on the input line after Enter.
    EXPECT_TRUE(g.Grid.InputLineActive());
  }
}

// ---- with the in-place editor

// Column 1 edits; (1,1) is current.
struct EditKeyGrid : KeyGrid {
  EditKeyGrid() {
    // Only column 1 edits; columns 0 and 2 keep their defaults.
    Grid.Columns()[1]->SetOptions(Grid.Columns()[1]->Options().With(coEditing));
    // WantTabs lets Tab reach the grid from the editor in the Tab test below.
    Grid.SetWantTabs(true);
    Start(1, 1);
  }
  // Takes the most recently recorded edit window; call it only after an edit has opened one.
  platform::TRecordingGridHost::TEditWindow& Window() { return *Host.EditWindows.back(); }
  // True when the grid used the character.
  bool TypeToGrid(char16_t c) {
    // The character is passed by reference and becomes 0 when the grid used it.
    Grid.KeyPress(c);
    return c == 0;
  }
};

TEST(KeyboardEditing, TypingStartsAnEditWithTheCharacter) {
  EditKeyGrid g;
  EXPECT_TRUE(g.TypeToGrid(u'x'));
  ASSERT_TRUE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.EditingColumn(), 1);
  EXPECT_EQ(g.Grid.EditingRow(), 1);
  EXPECT_EQ(g.Window().Text(), u"x");

  // A column that does not edit takes no edit start; control characters start none either.
  EditKeyGrid plain;
  // Column 0 does not edit, so 'x' is not used there.
  plain.Start(0, 1);
  EXPECT_FALSE(plain.TypeToGrid(u'x'));
  plain.Start(1, 1);
  // Backspace is a control character: it is not used and opens no editor.
  EXPECT_FALSE(plain.TypeToGrid(u'\b'));
  EXPECT_FALSE(plain.Grid.Editing());
}

TEST(KeyboardEditing, AnOpenEditorKeepsTheCaretKeysButNotTheCellMoves) {
  for (int key : {vk::kLeft, vk::kRight, vk::kUp, vk::kDown, vk::kHome, vk::kEnd}) {
    SCOPED_TRACE(key);
    EditKeyGrid g;
    g.TypeToGrid(u'x');
    // Key returns false for the caret keys, which stay with the editor; the edit stays open and
    // the current cell and view do not change.
    EXPECT_FALSE(g.Window().Key(key));
    EXPECT_TRUE(g.Grid.Editing());
    EXPECT_EQ(g.State(), "(1,1) top 0 horz 0");
  }

  // Tab applies and closes the edit, then moves on; Page Down keeps the text and moves the row.
  EditKeyGrid tab;
  tab.TypeToGrid(u'x');
  // Tab is taken: the edit text is applied to (1,1) and the move to column 2 scrolls the last
  // column in (horz 40).
  EXPECT_TRUE(tab.Window().Key(vk::kTab));
  EXPECT_FALSE(tab.Grid.Editing());
  EXPECT_EQ(tab.Grid.CellText(1, 1), u"x");
  EXPECT_EQ(tab.State(), "(2,1) top 0 horz 40");

  EditKeyGrid page;
  page.TypeToGrid(u'x');
  EXPECT_TRUE(page.Window().Key(vk::kNext));
  EXPECT_FALSE(page.Grid.Editing());
  EXPECT_EQ(page.Grid.CellText(1, 1), u"x");
  // Page Down from row 1 goes to row 5, the last row that fits with top 0, after applying the
  // edit.
  EXPECT_EQ(page.State(), "(1,5) top 0 horz 0");
}

TEST(KeyboardEditing, LeavingTheGridAppliesAndClosesTheEdit) {
  EditKeyGrid g;
  g.TypeToGrid(u'y');
  // Typed into the open editor after the 'y' that started it, so the text becomes "yes".
  g.Window().Type(u"es");
  // Leaving the grid applies the text to the cell and hides the editor window.
  g.Grid.Exited();
  EXPECT_FALSE(g.Grid.Editing());
  EXPECT_FALSE(g.Window().Shown);
  EXPECT_EQ(g.Grid.CellText(1, 1), u"yes");
}

// ---- type-ahead search

struct SearchGrid {
  // Same order rule as KeyGrid: the host must exist before the grid gets its address.
  platform::TRecordingGridHost Host{200, 100};
  TNxGrid Grid{&Host};

  explicit SearchGrid(std::initializer_list<const char16_t*> texts) {
    Grid.Columns().Add<TNxTextColumn>();
    // Column 1 is the search column while column 0 stays current, so typing searches a column
    // other than the current one.
    TNxCustomColumn* search = Grid.Columns().Add<TNxTextColumn>();
    search->SetOptions(search->Options().With(coSearchColumn));
    // AppendRows(1) returns the new row's index, which is used straight away as the target of the
    // text.
    for (const char16_t* text : texts) Grid.SetCellText(1, Grid.AppendRows(1), text);
    Grid.SelectCell(0, 0);
  }

  // Types the characters; true when the grid used every one of them.
  bool Type(const std::u16string& chars) {
    // Every character is typed even after one is not used; the result is true only if all were
    // used.
    bool used = true;
    for (char16_t c : chars) {
      Grid.KeyPress(c);
      used = used && c == 0;
    }
    return used;
  }
  // Returns the timer calls since the last call and clears the host's log, so tests call it once
  // first to drop the calls made by construction.
  Lines Timers() {
    Lines out;
    for (const std::string& line : Host.Calls)
      if (line.rfind("timer", 0) == 0) out.push_back(line);
    Host.Calls.clear();
    return out;
  }
  // The type-ahead text the keyboard has gathered so far.
  const std::u16string& Text() { return Grid.Keyboard().TypeAheadText(); }
};

TEST(KeyboardTypeAhead, SearchesAfterTheCurrentRowThenFromTheTopUntilTheTimerClearsIt) {
  SearchGrid g{u"apple", u"banana", u"avocado"};
  // Drops whatever the construction logged, so the next expectation sees only the first keypress.
  g.Timers();

  EXPECT_TRUE(g.Type(u"a"));
  // The search starts after row 0: banana (row 1) fails, avocado (row 2) matches.
  EXPECT_EQ(g.Grid.CurrentRow(), 2);  // rows after row 0 first
  // Each keypress starts a new timer id; this is id 1.
  EXPECT_EQ(g.Timers(), (Lines{"timer start 1 700"}));

  // Within 700 ms: "ap" is searched after row 2 (nothing), then from row 0.
  EXPECT_TRUE(g.Type(u"p"));
  EXPECT_EQ(g.Text(), u"ap");
  EXPECT_EQ(g.Grid.CurrentRow(), 0);
  // The next character stops the running timer and starts one with the next id.
  EXPECT_EQ(g.Timers(), (Lines{"timer stop 1", "timer start 2 700"}));
  // Timer 1 is already stopped, so firing it is not handled.
  EXPECT_FALSE(g.Host.FireTimer(1));

  // 700 ms without typing: the text is cleared and the timer stops.
  EXPECT_TRUE(g.Host.FireTimer(2));
  EXPECT_EQ(g.Text(), u"");
  EXPECT_EQ(g.Timers(), (Lines{"timer stop 2"}));
  // Once stopped, timer 2 is no longer handled either.
  EXPECT_FALSE(g.Host.FireTimer(2));

  EXPECT_TRUE(g.Type(u"b"));
  EXPECT_EQ(g.Text(), u"b");
  // After the clear, "b" is a fresh search and finds banana in row 1.
  EXPECT_EQ(g.Grid.CurrentRow(), 1);
}

TEST(KeyboardTypeAhead, IgnoresCaseSkipsHiddenRowsAndKeepsTheRowWithoutAMatch) {
  SearchGrid g{u"apple", u"Zeal", u"ÉCOLE", u"zest"};
  g.Grid.SetRowVisible(1, false);
  // Matching ignores case: "ZE" finds "zest" even though it is typed in capitals.
  EXPECT_TRUE(g.Type(u"ZE"));
  EXPECT_EQ(g.Grid.CurrentRow(), 3);  // "ze" from the top would find the hidden row 1 first
  // "ZEx" matches no row, so the current row stays 3 and the text is still kept.
  EXPECT_TRUE(g.Type(u"x"));
  EXPECT_EQ(g.Text(), u"ZEx");
  EXPECT_EQ(g.Grid.CurrentRow(), 3);
  EXPECT_TRUE(g.Host.FireTimer(3));  // the third character's timer
  EXPECT_EQ(g.Text(), u"");
  // Case folding also covers non-ASCII text: "éc" matches "ÉCOLE". The search runs past row 3 to
  // the end, then from the top, passing hidden row 1 and stopping at row 2.
  EXPECT_TRUE(g.Type(u"éc"));
  EXPECT_EQ(g.Grid.CurrentRow(), 2);
}

TEST(KeyboardTypeAhead, ScrollsTheFoundRowIntoViewUnlessPaintingIsLocked) {
  SearchGrid g{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"};
  g.Type(u"h");
  EXPECT_EQ(g.Grid.CurrentRow(), 7);
  // Five rows fit the body, so showing row 7 needs TopRow 3 (rows 3 to 7).
  EXPECT_EQ(g.Grid.TopRow(), 3);

  SearchGrid locked{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"};
  // While painting is locked the current row still moves to the match, but the view is not
  // scrolled and stays at 0.
  locked.Grid.LockPainting();
  locked.Type(u"h");
  EXPECT_EQ(locked.Grid.CurrentRow(), 7);
  EXPECT_EQ(locked.Grid.TopRow(), 0);
}

TEST(KeyboardTypeAhead, RunsOnlyWhenASearchIsPossible) {
  struct Case {
    const char* Name;
    std::function<void(SearchGrid&)> Setup;
  };
  const Case cases[] = {
      {"no search column",
       [](SearchGrid& g) { g.Grid.Columns()[1]->SetOptions(g.Grid.Columns()[1]->Options().Without(coSearchColumn)); }},
      // Read-only, so that the typed character cannot open an editor instead.
      {"the current column edits",
       [](SearchGrid& g) {
         g.Grid.SetReadOnly(true);
         g.Grid.Columns()[0]->SetOptions(g.Grid.Columns()[0]->Options().With(coEditing));
       }},
      {"the input line is active",
       [](SearchGrid& g) {
         g.Grid.SetReadOnly(true);
         g.Grid.SetOptions(g.Grid.Options().With(goInput));
         int up = vk::kUp;
         // Up from row 0 with goInput activates the input line before typing.
         g.Grid.KeyDown(up, 0);
       }},
      {"keys are disabled", [](SearchGrid& g) { g.Grid.SetOptions(g.Grid.Options().With(goDisableKeys)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SearchGrid g{u"apple", u"banana"};
    c.Setup(g);
    // Drops the timer calls from construction and setup, so the empty check below covers the
    // typing alone.
    g.Timers();
    EXPECT_FALSE(g.Type(u"b"));
    EXPECT_EQ(g.Text(), u"");
    EXPECT_EQ(g.Grid.CurrentRow(), 0);
    EXPECT_TRUE(g.Timers().empty());
  }

  // A grid where search is possible: only the fact that the character is a control character keeps
  // it out.
  SearchGrid control{u"apple", u"banana"};
  control.Timers();
  EXPECT_FALSE(control.Type(u"\b"));  // control characters are no search text
  EXPECT_EQ(control.Text(), u"");
  EXPECT_TRUE(control.Timers().empty());
}

TEST(KeyboardTypeAhead, WithoutAHostTheTextIsNeverClearedByTime) {
  TNxGrid grid;
  // Starts from the column class defaults and adds the search flag.
  grid.Columns().Add<TNxTextColumn>()->SetOptions(TNxTextColumn::kDefaultOptions.With(coSearchColumn));
  grid.AppendRows(2);
  grid.SetCellText(0, 0, u"ab");
  grid.SetCellText(0, 1, u"ac");
  // Without a host no timer can clear the text, so both characters form one search text.
  for (char16_t c : std::u16string(u"ac")) grid.KeyPress(c);
  EXPECT_EQ(grid.Keyboard().TypeAheadText(), u"ac");
  EXPECT_EQ(grid.CurrentRow(), 1);
}

// ---- dialog codes and focus

TEST(Keyboard, DialogCodesAskForTabOnlyWhenTheGridCanUseIt) {
  struct Case {
    const char* Name;
    std::function<void(KeyGrid&)> Setup;
    unsigned Want;
  };
  // Arrows and characters are requested in every case; only Tab depends on the setup.
  const unsigned always = dlgc::kWantArrows | dlgc::kWantChars;
  const Case cases[] = {
      {"without WantTabs", nullptr, always},
      {"WantTabs with rows", kWantTabs, always | dlgc::kWantTab},
      {"WantTabs without rows",
       [](KeyGrid& g) {
         g.Grid.SetWantTabs(true);
         // Without rows Tab has nothing to move through, so it is not requested.
         g.Grid.RemoveAllRows();
       },
       always},
      {"WantTabs without rows on the active input line",
       [](KeyGrid& g) {
         g.Grid.SetWantTabs(true);
         g.Grid.RemoveAllRows();
         g.Grid.SetOptions(g.Grid.Options().With(goInput));
         // With goInput and no rows, gaining focus activates the input line, and Tab is requested
         // again.
         g.Grid.FocusGained();
       },
       always | dlgc::kWantTab},
      {"WantTabs without visible columns",
       [](KeyGrid& g) {
         g.Grid.SetWantTabs(true);
         // With no visible columns Tab is not requested, even though rows remain.
         for (int i = 0; i < 3; ++i) g.Grid.Columns()[i]->SetVisible(false);
       },
       always},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyGrid g;
    if (c.Setup) c.Setup(g);
    EXPECT_EQ(g.Grid.DialogCode(), c.Want);
  }
}

TEST(Keyboard, FocusWithoutRowsActivatesTheInputLine) {
  KeyGrid g;
  g.Grid.SetOptions(g.Grid.Options().With(goInput));
  g.Grid.FocusGained();
  // The input line is activated on focus only when there are no rows, and only with goInput (see
  // `plain`).
  EXPECT_FALSE(g.Grid.InputLineActive());  // there are rows

  g.Grid.RemoveAllRows();
  g.Grid.FocusGained();
  EXPECT_TRUE(g.Grid.InputLineActive());

  KeyGrid plain;
  plain.Grid.RemoveAllRows();
  plain.Grid.FocusGained();
  EXPECT_FALSE(plain.Grid.InputLineActive());
}

TEST(Keyboard, FocusLossHidesTheHintAndDeactivationCancelsAColumnResize) {
  for (bool focusLost : {true, false}) {
    SCOPED_TRACE(focusLost ? "focus lost" : "application deactivated");
    KeyGrid g;
    g.Grid.Columns()[0]->Header().SetHint(u"tip");
    // x 40, y 5 lies over column 0's header (18 high), which shows the column's hint through the
    // host.
    g.Grid.MouseMove(0, 40, 5);
    ASSERT_EQ(g.Host.HintText, u"tip");
    // Column 0's right edge is at x 80; the drag would widen it to 120.
    g.Grid.MouseDown(mbLeft, 0, 80, 5);
    // The shift state used while moving with the left button held.
    g.Grid.MouseMove(kShiftLeft, 120, 5);
    if (focusLost)
      g.Grid.FocusLost();
    else
      g.Grid.ApplicationDeactivated();
    // The button is released where the drag would have ended; after the cancel the width must stay
    // 80.
    g.Grid.MouseUp(mbLeft, 0, 120, 5);
    EXPECT_EQ(g.Grid.Columns()[0]->Width(), 80);
    // Only focus loss is checked for hiding the hint; deactivation is checked only for the resize.
    if (focusLost) EXPECT_EQ(g.Host.HintText, u"");
  }
}

TEST(Keyboard, SpaceTogglesACheckBoxCellAndLettersStillSearch) {
  SearchGrid g{u"apple", u"banana"};
  // The insert shifts the text columns right, so the search column moves from 1 to 2 and column 0
  // is the check box.
  g.Grid.Columns().Insert(0, std::make_unique<TNxCheckBoxColumn>());  // the search column is now 2
  g.Grid.SelectCell(0, 0);
  EXPECT_TRUE(g.Type(u" "));
  // The space toggles the check-box cell (its text becomes "True") and counts as used.
  EXPECT_EQ(g.Grid.CellText(0, 0), u"True");
  g.Host.FireTimer(1);
  EXPECT_TRUE(g.Type(u"b"));
  EXPECT_EQ(g.Grid.CurrentRow(), 1);
  // Typing "b" moved the row by search without toggling the check box again.
  EXPECT_EQ(g.Grid.CellText(0, 0), u"True");
}

TEST(Keyboard, EnteringByKeyboardRepaintsTheIndicatorColumn) {
  KeyGrid g;
  g.Host.Calls.clear();
  g.Grid.Entered();
  // Without goIndicator entering the grid makes no host calls.
  EXPECT_TRUE(g.Host.Calls.empty());
  g.Grid.SetOptions(g.Grid.Options().With(goIndicator));
  g.Host.Calls.clear();
  g.Grid.Entered();
  // With goIndicator, entering invalidates the indicator strip: 12 wide over the whole 100-pixel
  // height.
  EXPECT_EQ(g.Host.Calls, (Lines{"invalidate (0,0,12,100)"}));
}

}  // namespace
}  // namespace yl
