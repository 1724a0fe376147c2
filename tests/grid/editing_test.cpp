// The in-place editor: starting, applying and ending an edit with its events in order, refusals,
// the editor's keys, the input line, what closes an open editor, and the editor's value access.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Text.h"
#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridEditing.h"
#include "grid/GridView.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using Lines = std::vector<std::string>;
namespace vk = platform::vk;

// Three editable text columns (a0.., b0.., c0..) over three rows, with grid lines, in a window;
// every editing event is written to Log.
struct EditGrid {
  // Host is declared before Grid, so the grid is built on a host that already exists, and the host
  // is destroyed after the grid.
  platform::TRecordingGridHost Host;
  TNxGrid Grid{&Host};
  Lines Log;
  // Each flag is copied into the matching handler's accept argument, so a test refuses one step by
  // clearing its flag before acting.
  bool AcceptBefore = true, AcceptEdit = true, AcceptEnd = true, AcceptInput = true;
  std::u16string EndValue;  // non-empty: OnEndEditing hands this text back

  // Builds the 3×3 grid described above and wires every editing hook to Note or to a plain Log
  // line.
  EditGrid() {
    for (int i = 0; i < 3; ++i) {
      auto* c = Grid.Columns().Add<TNxTextColumn>();
      c->SetOptions(c->Options().With(coEditing));
    }
    Grid.SetOptions(Grid.Options().With(goGrid));
    Grid.AppendRows(3);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) Grid.SetCellText(c, r, NarrowToWide(std::string(1, char('a' + c)) + std::to_string(r)));
    Grid.OnBeforeEdit = [this](TNxGridSender, int c, int r, bool& accept) {
      Note("before", c, r);
      accept = AcceptBefore;
    };
    Grid.OnApplyEditText = [this](TNxGridSender, int c, int r, std::u16string& v) { Note("apply text", c, r, v); };
    Grid.OnEdit = [this](TNxGridSender, int c, int r, const std::u16string& v) { Note("edit", c, r, v); };
    Grid.OnEditAccept = [this](TNxGridSender, int c, int r, const std::u16string& v, bool& accept) {
      Note("accept", c, r, v);
      accept = AcceptEdit;
    };
    Grid.OnEditText = [this](TNxGridSender, int c, int r, std::u16string& v) { Note("edit text", c, r, v); };
    Grid.OnAfterEdit = [this](TNxGridSender, int c, int r, const std::u16string& v) { Note("after", c, r, v); };
    // The handler may hand text back: a non-empty EndValue replaces the value before the accept
    // answer is given.
    Grid.OnEndEditing = [this](TNxGridSender, int c, int r, std::u16string& v, bool& accept) {
      Note("end", c, r, v);
      if (!EndValue.empty()) v = EndValue;
      accept = AcceptEnd;
    };
    Grid.OnEditExit = [this](TNxGridSender) { Log.push_back("exit"); };
    Grid.OnInputAccept = [this](TNxGridSender, bool& accept) {
      Log.push_back("input accept");
      accept = AcceptInput;
    };
    Grid.OnInputAdded = [this](TNxGridSender) { Log.push_back("input added"); };
  }

  // Writes "what column,row" and adds the value only when it is non-empty, so an edit that empties
  // the text logs just "edit 0,0".
  void Note(const char* what, int c, int r, const std::u16string& v = {}) {
    std::string line = std::string(what) + " " + std::to_string(c) + "," + std::to_string(r);
    if (!v.empty()) line += " " + WideToNarrow(v);
    Log.push_back(line);
  }
  TNxTextColumn* Column(int i) { return static_cast<TNxTextColumn*>(Grid.Columns().Item(i)); }
  // The edit window of the column's built-in editor (made at its first edit).
  platform::TRecordingGridHost::TEditWindow& Window() { return *Host.EditWindows.back(); }
  // Opens (column, row) and types `typed` into the editor.
  void EditAndType(int column, int row, const std::u16string& typed) {
    // Clearing the log after typing leaves only the events that the test's own next action causes.
    Grid.StartEditing(column, row);
    Window().Type(typed);
    Log.clear();
  }
};

// Editing (1, 2) fills the built-in editor with "b2". The window's right edge 159 is 80 + 80 − 1
// and its bottom 68 is 52 + 16, and the caret at 2 is the length of the text.
TEST(Editing, StartTypeApplyAndEndFireTheirEventsInOrder) {
  EditGrid g;
  g.Grid.StartEditing(1, 2);
  ASSERT_TRUE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.EditingColumn(), 1);
  EXPECT_EQ(g.Grid.EditingRow(), 2);
  ASSERT_EQ(g.Host.EditWindows.size(), 1u);
  auto& w = g.Window();
  EXPECT_EQ(g.Grid.ActiveEditor(), g.Column(1)->Editor());
  EXPECT_EQ(w.Text(), u"b2");
  EXPECT_TRUE(w.Shown);
  EXPECT_TRUE(w.HasFocus);
  EXPECT_EQ(w.SelStart, 2) << "caret at the end without coEditorAutoSelect";
  EXPECT_EQ(w.SelLength, 0);
  // Column 1 starts at x 80; row 2 at 18 + 2 × (16 + 1); the vertical grid line is not covered.
  EXPECT_EQ(w.Bounds, (platform::TGridRect{80, 52, 159, 68}));
  EXPECT_EQ(w.LeftMargin, 1) << "the column prepared its editor";

  // Typing fires OnEdit. ApplyEditing then runs accept, edit text and after, and writes "b2X" to
  // the cell. EndEditing runs end and exit and hides the window.
  w.Type(u"X");
  g.Grid.ApplyEditing();
  EXPECT_EQ(g.Grid.CellText(1, 2), u"b2X");
  EXPECT_TRUE(g.Grid.Editing()) << "applying keeps the editor open";
  g.Grid.EndEditing();
  EXPECT_FALSE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.EditingColumn(), -1);
  EXPECT_EQ(g.Grid.ActiveEditor(), nullptr);
  EXPECT_FALSE(w.Shown);
  EXPECT_TRUE(g.Host.HasFocus) << "the grid takes the focus back from its editor";

  EXPECT_EQ(g.Log, (Lines{"before 1,2", "apply text 1,2 b2", "edit 1,2 b2X", "accept 1,2 b2X", "edit text 1,2 b2X",
                          "after 1,2 b2X", "end 1,2 b2X", "exit"}))
      << "filling the editor fires no OnEdit";
}

// Here OnApplyEditText appends "!" to the text loaded into the editor, so "a1" opens as "a1!";
// with coEditorAutoSelect all three characters start selected.
TEST(Editing, InitialTextAutoSelectAndApplyEditTextShapeTheEditor) {
  EditGrid g;
  g.Column(0)->SetOptions(g.Column(0)->Options().With(coEditorAutoSelect));
  g.Grid.OnApplyEditText = [](TNxGridSender, int, int, std::u16string& v) { v += u"!"; };
  g.Grid.StartEditing(0, 1);
  auto& w = g.Window();
  EXPECT_EQ(w.Text(), u"a1!");
  EXPECT_EQ(w.SelStart, 0);
  EXPECT_EQ(w.SelLength, 3) << "coEditorAutoSelect selects all";
  EXPECT_EQ(w.Color, g.Grid.GetCellColor(0, 1));
  g.Grid.EndEditing();

  // An edit begun by typing: the next key must not replace what was typed.
  g.Grid.StartEditing(0, 1, u"q");
  // The start key "q" takes the place of the cell's text, and OnApplyEditText still appends "!".
  EXPECT_EQ(w.Text(), u"q!");
  w.Type(u"r");
  EXPECT_EQ(w.Text(), u"q!r");
}

// OnBeforeEdit for the new cell runs first. The open edit at (0, 0) is then accepted, written,
// ended and exited before the new cell's text is loaded.
TEST(Editing, StartingAnotherCellAppliesAndClosesTheOpenEdit) {
  EditGrid g;
  g.EditAndType(0, 0, u"1");
  g.Grid.StartEditing(2, 1);
  EXPECT_EQ(g.Grid.CellText(0, 0), u"a01");
  EXPECT_EQ(g.Grid.EditingColumn(), 2);
  EXPECT_EQ(g.Window().Text(), u"c1") << "one built-in editor per column; column 2 has its own";
  EXPECT_EQ(g.Log, (Lines{"before 2,1", "accept 0,0 a01", "edit text 0,0 a01", "after 0,0 a01", "end 0,0 a01",
                          "exit", "apply text 2,1 c1"}));
}

// Each case builds a fresh grid and breaks one condition. StartEditing must then leave no editor
// open, no input line active and no window shown.
TEST(Editing, NoEditorOpensWhereEditingIsNotAllowed) {
  struct Case {
    const char* name;
    std::function<void(EditGrid&)> setup;
    int column, row;
  };
  // Row 3 is past the three rows, and row −1 addresses the input line, which needs goInput.
  const Case cases[] = {
      {"column without coEditing", [](EditGrid& g) { g.Column(0)->SetOptions(g.Column(0)->Options().Without(coEditing)); }, 0, 0},
      {"read-only grid", [](EditGrid& g) { g.Grid.SetReadOnly(true); }, 0, 0},
      {"disabled column", [](EditGrid& g) { g.Column(0)->SetEnabled(false); }, 0, 0},
      {"row past the last", [](EditGrid&) {}, 0, 3},
      {"column outside", [](EditGrid&) {}, 5, 0},
      {"input cell without goInput", [](EditGrid&) {}, 0, -1},
      {"check-box column, which has no editor",
       [](EditGrid& g) {
         // The check-box column is added as column 3 and given coEditing, yet it has no editor to
         // open.
         auto* c = g.Grid.Columns().Add<TNxCheckBoxColumn>();
         c->SetOptions(c->Options().With(coEditing));
       },
       3, 0},
      {"OnBeforeEdit refuses", [](EditGrid& g) { g.AcceptBefore = false; }, 0, 0},
  };
  for (const Case& c : cases) {
    EditGrid g;
    c.setup(g);
    g.Grid.StartEditing(c.column, c.row);
    EXPECT_FALSE(g.Grid.Editing()) << c.name;
    EXPECT_EQ(g.Grid.ActiveEditor(), nullptr) << c.name;
    EXPECT_FALSE(g.Grid.InputLineActive()) << c.name;
    for (auto* w : g.Host.EditWindows) EXPECT_FALSE(w->Shown) << c.name;
  }
}

// When OnEditAccept refuses, only the accept event fires, the cell keeps "a0" and the editor stays
// open.
TEST(Editing, RefusedAcceptKeepsTheCellAndTheEditorOpen) {
  EditGrid g;
  g.AcceptEdit = false;
  g.EditAndType(0, 0, u"Z");
  g.Grid.ApplyEditing();
  EXPECT_EQ(g.Grid.CellText(0, 0), u"a0");
  EXPECT_TRUE(g.Grid.Editing());
  EXPECT_EQ(g.Log, (Lines{"accept 0,0 a0Z"}));
}

// When OnEndEditing refuses, the editor stays open and shows the text the handler handed back; the
// second EndEditing, now accepted, closes it.
TEST(Editing, RefusedEndKeepsEditingWithTheTextHandedBack) {
  EditGrid g;
  g.AcceptEnd = false;
  g.EndValue = u"fixed";
  g.EditAndType(0, 0, u"Z");
  g.Grid.EndEditing();
  EXPECT_TRUE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.ActiveEditor(), g.Column(0)->Editor());
  EXPECT_TRUE(g.Window().Shown);
  EXPECT_EQ(g.Window().Text(), u"fixed");
  EXPECT_EQ(g.Log, (Lines{"end 0,0 a0Z"})) << "writing the text back is no edit";
  g.AcceptEnd = true;
  g.Grid.EndEditing();
  EXPECT_FALSE(g.Grid.Editing());
}

// Each key goes to the editor of (0, 0) after "Z" is typed. The table records whether the edit
// survives, what the cell holds, what the editor shows and whether the grid has the focus.
TEST(Editing, EditorKeys) {
  struct Case {
    const char* name;
    int key;
    TShiftState shift;
    bool escClears;
    bool wantTabs;
    bool stillEditing;
    std::u16string cell;        // cell (0, 0) afterwards
    std::u16string editorText;  // while still editing
    bool gridFocused;
  };
  const Case cases[] = {
      {"Tab applies and closes", vk::kTab, kShiftNone, false, true, false, u"a0Z", {}, true},
      {"Shift+Tab likewise", vk::kTab, kShiftShift, false, true, false, u"a0Z", {}, true},
      {"Tab without WantTabs applies and closes too", vk::kTab, kShiftNone, false, false, false, u"a0Z", {}, true},
      {"Enter applies, closes, focuses the grid", vk::kReturn, kShiftNone, false, false, false, u"a0Z", {}, true},
      {"Ctrl+Enter belongs to the editor", vk::kReturn, kShiftCtrl, false, false, true, u"a0", u"a0Z", false},
      {"Escape closes without applying", vk::kEscape, kShiftNone, false, false, false, u"a0", {}, true},
      {"Escape with goEscClearEdit clears the text", vk::kEscape, kShiftNone, true, false, true, u"a0", u"", false},
      {"other keys belong to the editor", vk::kLeft, kShiftNone, false, false, true, u"a0", u"a0Z", false},
  };
  for (const Case& c : cases) {
    EditGrid g;
    if (c.escClears) g.Grid.SetOptions(g.Grid.Options().With(goEscClearEdit));
    g.Grid.SetWantTabs(c.wantTabs);
    g.EditAndType(0, 0, u"Z");
    auto& w = g.Window();
    // Escape under goEscClearEdit is used up by the grid yet leaves the editor open, hence the
    // extra term in the expected result.
    const bool used = w.Key(c.key, c.shift);
    // A key the grid used up does not reach the edit control.
    EXPECT_EQ(used, !c.stillEditing || c.escClears) << c.name;
    EXPECT_EQ(g.Grid.Editing(), c.stillEditing) << c.name;
    EXPECT_EQ(w.Shown, c.stillEditing) << c.name;
    EXPECT_EQ(g.Grid.CellText(0, 0), c.cell) << c.name;
    if (c.stillEditing) EXPECT_EQ(w.Text(), c.editorText) << c.name;
    EXPECT_EQ(g.Host.HasFocus, c.gridFocused) << c.name;
  }
}

// Tab closes the edit in both cases. Only with WantTabs off does the host record the Tab being
// posted on, so the focus can move past the grid.
TEST(Editing, TabWithoutWantTabsHandsTheFocusOnFromTheGrid) {
  for (bool wantTabs : {false, true}) {
    EditGrid g;
    g.Grid.SetWantTabs(wantTabs);
    g.EditAndType(0, 0, u"Z");
    g.Host.Input.clear();
    g.Window().Key(vk::kTab);
    const bool posted = std::find(g.Host.Input.begin(), g.Host.Input.end(), "post key 9 shift 0") != g.Host.Input.end();
    EXPECT_EQ(posted, !wantTabs) << "WantTabs " << wantTabs;
  }
}

// Escape that clears the text fires OnEdit with an empty value, which Note logs without text.
TEST(Editing, EscapeClearingTheTextReportsTheEdit) {
  EditGrid g;
  g.Grid.SetOptions(g.Grid.Options().With(goEscClearEdit));
  g.EditAndType(0, 0, u"Z");
  g.Window().Key(vk::kEscape);
  EXPECT_EQ(g.Log, (Lines{"edit 0,0"}));
}

// With MultiLine set, Key returns false for Enter: the grid leaves the key to the editor and the
// edit stays open.
TEST(Editing, EnterInAMultiLineColumnStaysWithTheEditor) {
  EditGrid g;
  g.Column(0)->SetMultiLine(true);
  g.EditAndType(0, 0, u"Z");
  EXPECT_FALSE(g.Window().Key(vk::kReturn));
  EXPECT_TRUE(g.Grid.Editing());
}

// Losing the focus acts like Enter: the typed "Z" is written and the editor closes.
TEST(Editing, FocusLeavingTheEditorAppliesAndCloses) {
  EditGrid g;
  g.EditAndType(0, 0, u"Z");
  g.Window().OnFocusLost();
  EXPECT_FALSE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.CellText(0, 0), u"a0Z");
}

// ---- the input line

struct InputGrid : EditGrid {
  // Turns on the input line, pre-fills column 1's input value and gives column 2 a default value,
  // so each source of a new row's text can be checked.
  InputGrid() {
    Grid.SetOptions(Grid.Options().With(goInput));
    Column(1)->SetInputValue(u"pre");
    Column(2)->SetDefaultValue(u"dflt");
  }
};

// Enter on the input line asks OnInputAccept and appends row 3 from column 0's typed text, column
// 1's input value and column 2's default. It then clears every input value and leaves the input
// line open and empty.
TEST(Editing, EnterOnTheInputLineAddsARowFromInputAndDefaultValues) {
  InputGrid g;
  g.Grid.StartEditing(0, -1);
  ASSERT_TRUE(g.Grid.Editing());
  EXPECT_TRUE(g.Grid.InputLineActive());
  EXPECT_EQ(g.Grid.EditingRow(), -1);
  auto& w = g.Window();
  // The input line lies under the 18-pixel header, InputSize (16) high.
  EXPECT_EQ(w.Bounds, (platform::TGridRect{0, 18, 79, 34}));
  w.Type(u"new");
  g.Log.clear();

  EXPECT_TRUE(w.Key(vk::kReturn));
  ASSERT_EQ(g.Grid.RowTotal(), 4);
  EXPECT_EQ(g.Grid.CellText(0, 3), u"new");
  EXPECT_EQ(g.Grid.CellText(1, 3), u"pre");
  EXPECT_EQ(g.Grid.CellText(2, 3), u"dflt");
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.Column(c)->InputValue(), u"") << c;
  EXPECT_EQ(g.Log, (Lines{"input accept", "input added"})) << "the input line has no cell events";
  EXPECT_TRUE(g.Grid.Editing()) << "the input line stays open for the next row";
  EXPECT_EQ(w.Text(), u"");

  // Turning the input line off through the editing part closes its edit.
  g.Grid.EditingPart().SetInputLineActive(false);
  EXPECT_FALSE(g.Grid.Editing()) << "leaving the input line ends its edit";
  EXPECT_FALSE(g.Grid.InputLineActive());
}

// With the input refused no row is added, but Enter had already applied the typed text to column
// 0's input value, and column 1 keeps "pre".
TEST(Editing, RefusedInputAcceptAddsNothingAndKeepsTheInputValues) {
  InputGrid g;
  g.AcceptInput = false;
  g.Grid.StartEditing(0, -1);
  g.Window().Type(u"new");
  g.Window().Key(vk::kReturn);
  EXPECT_EQ(g.Grid.RowTotal(), 3);
  EXPECT_EQ(g.Column(0)->InputValue(), u"new") << "the edit itself was applied";
  EXPECT_EQ(g.Column(1)->InputValue(), u"pre");
}

// On the input line the editor loads the column's InputValue, and applying writes back to it
// rather than to a cell, so the row count stays at 3.
TEST(Editing, AnInputEditStartsFromTheInputValue) {
  InputGrid g;
  g.Grid.StartEditing(1, -1);
  EXPECT_EQ(g.Window().Text(), u"pre");
  g.Window().Type(u"x");
  g.Grid.ApplyEditing();
  EXPECT_EQ(g.Column(1)->InputValue(), u"prex");
  EXPECT_EQ(g.Grid.RowTotal(), 3);
}

// ---- what closes an open editor

TEST(Editing, RowChangesSortingAndSelectionCloseTheEditorWithoutApplying) {
  // Each action runs once with OnEndEditing accepting and once with it refusing. Every action
  // except selecting another cell closes the editor even when refused, and none writes the typed
  // "zz" into column 1.
  struct Case {
    const char* name;
    std::function<void(TNxGrid&)> action;
    bool closesWhenEndIsRefused;
  };
  const Case cases[] = {
      {"sorting", [](TNxGrid& g) { g.SortByColumn(0, false); }, true},
      {"sorting through a header's Sorted", [](TNxGrid& g) { g.Columns().Item(0)->SetSorted(true); }, true},
      {"removing all rows", [](TNxGrid& g) { g.RemoveAllRows(); }, true},
      {"deleting a row", [](TNxGrid& g) { g.DeleteRowAt(0); }, true},
      {"inserting a row", [](TNxGrid& g) { g.InsertRowAt(0); }, true},
      {"moving a row", [](TNxGrid& g) { g.MoveRowTo(2, 0); }, true},
      {"removing a column before it", [](TNxGrid& g) { g.Columns().Delete(0); }, true},
      {"selecting another cell", [](TNxGrid& g) { g.SelectCell(2, 2); }, false},
  };
  for (const Case& c : cases) {
    for (bool refuse : {false, true}) {
      EditGrid g;
      g.AcceptEnd = !refuse;
      g.EditAndType(1, 1, u"zz");
      c.action(g.Grid);
      // A refused end keeps the editor open only for actions whose closesWhenEndIsRefused is
      // false.
      const bool closed = !refuse || c.closesWhenEndIsRefused;
      const std::string name = std::string(c.name) + (refuse ? ", end refused" : "");
      EXPECT_EQ(g.Grid.Editing(), !closed) << name;
      EXPECT_EQ(g.Window().Shown, !closed) << name;
      for (int r = 0; r < g.Grid.RowTotal(); ++r) EXPECT_EQ(g.Grid.CellText(1, r).find(u"zz"), std::u16string::npos) << name;
      if (closed) EXPECT_EQ(g.Log.back(), "exit") << name;
    }
  }
}

// The 20 extra rows make 23 in all, so the grid can scroll vertically; one scroll step closes the
// open edit.
TEST(Editing, ScrollingAndResizingCloseTheEditor) {
  EditGrid g;
  g.Grid.AppendRows(20);
  g.EditAndType(0, 0, u"zz");
  g.Grid.ScrollMessage(platform::TGridScrollBarKind::Vertical, 1);
  EXPECT_FALSE(g.Grid.Editing()) << "scrolling";
  g.EditAndType(0, 1, u"zz");
  // The client loses 10 pixels at the bottom, and ClientResized receives the height from before
  // the cut; this size change closes the second edit.
  g.Host.Client.Bottom -= 10;
  g.Grid.View().ClientResized(g.Host.Client.Width(), g.Host.Client.Height() + 10);
  EXPECT_FALSE(g.Grid.Editing()) << "a size change";
}

// ---- a published editor

TEST(Editing, APublishedEditorKeepsItsOwnHandlersOnlyWithInplaceEditEvents) {
  // Counts OnChange calls on an external editor. With goInplaceEditEvents the count is 2 from
  // loading the editor plus "a" and "b", then one more from the later SetText. Without that option
  // the handler stays quiet while the grid edits, so only the later SetText counts.
  for (bool ownEvents : {false, true}) {
    EditGrid g;
    if (ownEvents) g.Grid.SetOptions(g.Grid.Options().With(goInplaceEditEvents));
    TNxEdit external;
    int changes = 0;
    external.OnChange = [&](TNxCustomEdit*) { ++changes; };
    g.Column(0)->SetInplaceEdit(&external);
    g.Grid.StartEditing(0, 0);
    EXPECT_EQ(g.Grid.ActiveEditor(), &external);
    g.Window().Type(u"ab");
    // With its own handlers, the editor also hears the grid clear and fill it.
    EXPECT_EQ(changes, ownEvents ? 4 : 0);
    g.Grid.EndEditing();
    external.SetText(u"later");
    EXPECT_EQ(changes, ownEvents ? 5 : 1) << "the handler works again once the grid lets go";
    // Detaches the editor before the loop body ends, since external goes out of scope there.
    g.Grid.Columns().Item(0)->SetInplaceEdit(nullptr);
  }
}

// Freeing an external editor while it is open ends the edit and clears the column's InplaceEdit,
// so the ApplyEditing and EndEditing that follow find nothing to do.
TEST(Editing, DestroyingTheOpenEditorEndsTheEdit) {
  EditGrid g;
  auto external = std::make_unique<TNxEdit>();
  g.Column(0)->SetInplaceEdit(external.get());
  g.Grid.StartEditing(0, 0);
  external.reset();
  EXPECT_FALSE(g.Grid.Editing());
  EXPECT_EQ(g.Grid.ActiveEditor(), nullptr);
  g.Grid.ApplyEditing();  // nothing left to apply: must not touch the freed editor
  g.Grid.EndEditing();
  EXPECT_EQ(g.Column(0)->InplaceEdit(), nullptr);
}

// A grid built without a host gives its editor no window. The editor then holds its own text with
// the caret at the end (3), and Enter through EditorKeyDown writes the text to the cell.
TEST(Editing, WithoutAHostTheEditorKeepsItsOwnText) {
  TNxGrid grid;
  auto* c = grid.Columns().Add<TNxTextColumn>();
  c->SetOptions(c->Options().With(coEditing));
  grid.AppendRows(1);
  grid.SetCellText(0, 0, u"abc");
  Lines edits;
  grid.OnEdit = [&](TNxGridSender, int, int, const std::u16string& v) { edits.push_back(WideToNarrow(v)); };
  grid.StartEditing(0, 0);
  TNxCustomEdit* e = grid.ActiveEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Window(), nullptr);
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(e->SelStart(), 3);
  e->SetText(u"xyz");
  grid.EditingPart().EditorKeyDown(vk::kReturn, kShiftNone);
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(grid.CellText(0, 0), u"xyz");
  // Only SetText("xyz") fires OnEdit; loading "abc" at the start does not.
  EXPECT_EQ(edits, (Lines{"xyz"}));
}

// ---- the editor control

TEST(Editing, EditorValueAccessConvertsThroughTheRuntime) {
  // Runs once without a window and once bound to the host, and the conversions must give the same
  // results both times.
  platform::TRecordingGridHost host;
  for (bool windowed : {false, true}) {
    TNxEdit e;
    if (windowed) e.Bind(&host);
    ASSERT_EQ(e.Window() != nullptr, windowed);
    e.SetText(u"");
    // Empty text reads as 0 for integer and date-time but throws for boolean.
    EXPECT_EQ(e.AsInteger(), 0);
    EXPECT_EQ(e.AsDateTime(), 0);
    EXPECT_THROW(e.AsBoolean(), EConvertError);
    // A leading $ reads as hexadecimal, so $1F is 31; trailing characters, as in "12x", throw
    // EConvertError.
    e.SetText(u"$1F");
    EXPECT_EQ(e.AsInteger(), 31);
    e.SetText(u"12x");
    EXPECT_THROW(e.AsInteger(), EConvertError);
    e.SetText(u"true");
    EXPECT_TRUE(e.AsBoolean());
    e.SetAsInteger(-7);
    EXPECT_EQ(e.Text(), u"-7");
    // Booleans are written with a capital letter, as "False".
    e.SetAsBoolean(false);
    EXPECT_EQ(e.Text(), u"False");
    e.SetAsDateTime(36526.5);  // 2000-01-01 12:00
    EXPECT_EQ(e.Text(), u"2000-01-01 12:00:00");
    EXPECT_DOUBLE_EQ(e.AsDateTime(), 36526.5);
  }
}

// Defaults: 121×20, window colour, AutoSelect on and WantTabs off. Once the editor is bound,
// EditMargins {2, 3} become the window's left and right margins.
TEST(Editing, AGlyphWidensTheLeftMarginAndRemakesTheWindow) {
  platform::TRecordingGridHost host;
  TNxEdit e;
  EXPECT_EQ(e.Width, 121);
  EXPECT_EQ(e.Height, 20);
  EXPECT_EQ(e.Color, clWindow);
  EXPECT_TRUE(e.AutoSelect);
  EXPECT_FALSE(e.WantTabs);
  e.EditMargins = {2, 3};
  e.Bind(&host);
  e.SetText(u"kept");
  EXPECT_EQ(host.EditWindows.back()->LeftMargin, 2);
  EXPECT_EQ(e.InfoStripWidth(), 0);

  // A 16×2 glyph of 32 pixels stored by rows, so index 16 is the first pixel of the second row.
  TNxBitmap glyph{16, 2, std::vector<TColor>(32, 0x00FF00)};
  glyph.Pixels[16] = 0x123456;  // bottom-left
  // Setting the glyph takes its transparent colour from that pixel and recreates the window, so a
  // second one is recorded, while the text is kept. The left margin grows by the glyph's 16 plus
  // 4, and the info strip becomes 20 wide, doubled by ShowPreview.
  e.SetGlyph(glyph);
  EXPECT_EQ(e.Glyph().TransparentColor, 0x123456);
  EXPECT_TRUE(e.Glyph().Transparent);
  ASSERT_EQ(host.EditWindows.size(), 2u);
  EXPECT_EQ(host.EditWindows.back()->LeftMargin, 2 + 16 + 4);
  EXPECT_EQ(host.EditWindows.back()->RightMargin, 3);
  EXPECT_EQ(e.Text(), u"kept");
  EXPECT_EQ(e.InfoStripWidth(), 20);
  e.ShowPreview = true;
  EXPECT_EQ(e.InfoStripWidth(), 40);
}

}  // namespace
}  // namespace yl
