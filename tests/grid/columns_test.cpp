// Columns and the column collection: defaults, the codes each setter reports, order, offsets,
// auto-size sharing and loading from the stored layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "grid/Cell.h"
#include "grid/ColumnClasses.h"
#include "grid/ColumnDisplay.h"
#include "grid/Columns.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

// Stands in as the columns' owner. Each answer comes from a public field the tests set, report
// style is always on, and part repaints are logged by their code only, without the column, so
// tests can compare them as text.
class FakeGrid : public TNxColumnsOwner {
public:
  int ClientWidth = 300;
  bool Indicator = false;
  bool Destroying = false;
  bool Designing = false;
  TNxFont Font;
  platform::TRecordingGridHost Host;
  std::vector<std::string> Repaints;

  int ColumnsClientWidth() const override { return ClientWidth; }
  bool ColumnsShowIndicator() const override { return Indicator; }
  bool ColumnsReportStyle() const override { return true; }
  const TNxFont& ColumnsGridFont() const override { return Font; }
  bool ColumnsDestroying() const override { return Destroying; }
  bool ColumnsDesigning() const override { return Designing; }
  void RepaintColumnPart(TNxCustomColumn* c, int code) override {
    Repaints.push_back("repaint " + std::to_string(code));
  }
  const platform::TGridHost* ColumnsHost() const override { return &Host; }
};

// A collection with every report written down as one line of text.
struct Fixture {
  FakeGrid Grid;
  // Columns is declared after Grid, so the owner it points to exists before the collection is
  // built and is destroyed after it.
  TNxColumns Columns{&Grid};
  std::vector<std::string> Log;

  // Each of the three collection hooks writes one line. A column report carries the column's
  // Index, the code and the value, so a whole sequence of reports can be checked with one vector
  // comparison.
  Fixture() {
    Columns.OnColumnChanged = [this](TNxCustomColumn* c, int code, int value) {
      Log.push_back("col" + std::to_string(c->Index()) + " code " + std::to_string(code) + " (" +
                    std::to_string(value) + ")");
    };
    Columns.OnStructureChanging = [this](int kind, int index) {
      Log.push_back("changing " + std::to_string(kind) + " " + std::to_string(index));
    };
    Columns.OnStructureChanged = [this](int kind, int index) {
      Log.push_back("changed " + std::to_string(kind) + " " + std::to_string(index));
    };
  }
  TNxTextColumn* Text(int width = 80) {
    auto* c = Columns.Add<TNxTextColumn>();
    c->SetWidth(width);
    return c;
  }
  // Returns the log gathered so far and empties it. It also drops the recorded repaints, so the
  // next check sees only what the following call causes.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Log);
    Grid.Repaints.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

// A bare base column with no owner, checked field by field; the numeric colour and mask values are
// compared as they stand.
TEST(Column, PublishedDefaults) {
  TNxCustomColumn c;
  EXPECT_EQ(c.Alignment(), taLeftJustify);
  EXPECT_EQ(c.BiDiMode(), bdLeftToRight);
  EXPECT_EQ(c.Color(), -16777211);
  EXPECT_EQ(c.DefaultWidth(), 80);
  EXPECT_EQ(c.Width(), 80);
  EXPECT_EQ(c.MinWidth(), 8);
  EXPECT_EQ(c.Options().Mask, 1038u);
  EXPECT_TRUE(c.Enabled());
  EXPECT_TRUE(c.Visible());
  EXPECT_TRUE(c.ParentFont());
  EXPECT_FALSE(c.ParentCellColor());
  EXPECT_FALSE(c.Sorted());
  EXPECT_EQ(c.SortKind(), skAscending);
  EXPECT_EQ(c.SortType(), stAlphabetic);
  EXPECT_EQ(c.VerticalAlignment(), taVerticalCenter);
  EXPECT_EQ(c.WrapKind(), wkEllipsis);
  EXPECT_EQ(c.SlideAnchors().Mask, 3u);
  EXPECT_EQ(c.SlideCaptionLocation(), clTop);
  EXPECT_EQ(c.CellKind(), 8);
  EXPECT_EQ(c.Capabilities(), 0u);
  EXPECT_EQ(c.Display(), nullptr);
  EXPECT_EQ(c.Header().Color(), -16777201);
  EXPECT_TRUE(c.Header().HideArrow());
  EXPECT_EQ(c.Header().DisplayMode(), dmTextOnly);
  EXPECT_EQ(c.Footer().Color(), -16777211);
  EXPECT_EQ(c.Footer().FormulaKind(), fkNone);
  EXPECT_EQ(c.Footer().FormatMaskKind(), mkText);
  EXPECT_EQ(c.SlideBounds().Left(), 8);
  EXPECT_EQ(c.SlideBounds().Top(), 8);
  EXPECT_EQ(c.SlideBounds().Width(), 80);
  EXPECT_EQ(c.SlideBounds().Height(), 16);
}

// Each column class fixes its cell kind, sort type and capability bits, and decides which painters
// and editor it owns. The check-box column has a Play object but no editor, and the text column
// has the reverse.
TEST(Column, ClassesDeclareKindsPaintersAndOptions) {
  TNxCheckBoxColumn check;
  EXPECT_EQ(check.CellKind(), 1);
  EXPECT_EQ(check.SortType(), stBoolean);
  EXPECT_EQ(check.Capabilities(), 11u);
  EXPECT_NE(dynamic_cast<TCheckBoxColumnDisplay*>(check.Display()), nullptr);
  EXPECT_NE(dynamic_cast<TCheckBoxColumnPlay*>(check.Play()), nullptr);
  EXPECT_EQ(check.Editor(), nullptr);

  TNxTextColumn text;
  EXPECT_EQ(text.CellKind(), 8);
  EXPECT_EQ(text.SortType(), stAlphabetic);
  EXPECT_EQ(text.Capabilities(), 42u);
  EXPECT_EQ(text.Options().Mask, 9230u);
  EXPECT_NE(dynamic_cast<TTextColumnDisplay*>(text.Display()), nullptr);
  EXPECT_EQ(text.Play(), nullptr);
  ASSERT_NE(dynamic_cast<TNxEdit*>(text.Editor()), nullptr);
  EXPECT_FALSE(text.Editor()->Visible) << "the built-in editor starts hidden";
  // A text column accepts a printable ASCII or CJK character but not a space; a check-box column
  // accepts none of these.
  EXPECT_TRUE(text.AcceptsKey(u'!'));
  EXPECT_TRUE(text.AcceptsKey(u'选'));
  EXPECT_FALSE(text.AcceptsKey(u' '));
  EXPECT_FALSE(check.AcceptsKey(u'a'));
}

// DisplayTextOf wraps the cell text in TextBefore and TextAfter. A PasswordChar then masks the
// wrapped text as a whole, so "(x)" gives three marks and "(选择)" gives four.
TEST(Column, TextColumnDisplayText) {
  TStringCell cell(nullptr);
  cell.SetText(u"x");
  TNxTextColumn c;
  EXPECT_EQ(c.DisplayTextOf(&cell), u"x");
  c.SetTextBefore(u"(");
  c.SetTextAfter(u")");
  EXPECT_EQ(c.DisplayTextOf(&cell), u"(x)");
  c.SetPasswordChar(u'*');
  EXPECT_EQ(c.DisplayTextOf(&cell), u"***");
  cell.SetText(u"选择");
  EXPECT_EQ(c.DisplayTextOf(&cell), u"****") << "one mark per character";
}

// The recording host gives every character the fixed width kCharWidth. The text column adds 5 and
// the check-box column adds 6 to the measured text, yet an empty string on the check-box column
// yields 8 rather than 6.
TEST(Column, FitWidthMeasuresThroughTheHost) {
  Fixture f;
  auto* text = f.Text();
  auto* check = f.Columns.Add<TNxCheckBoxColumn>();
  const int w = platform::TRecordingGridHost::kCharWidth;
  EXPECT_EQ(text->FitWidth(u"abc"), 3 * w + 5);
  EXPECT_EQ(check->FitWidth(u"abc"), 3 * w + 6);
  EXPECT_EQ(check->FitWidth(u""), 8);
}

// EditAbility gives 0 for a plain column and for any disabled one. It gives 2 for the check-box
// column, for a text column without coEditing and for a plain column given an external editor, and
// 3 once coEditing is added.
TEST(Column, EditAbilityAndEditorPreparation) {
  TNxCustomColumn check;  // cannot edit in place
  EXPECT_EQ(check.EditAbility(), 0);
  EXPECT_EQ(TNxCheckBoxColumn().EditAbility(), 2);
  TNxTextColumn text;
  EXPECT_EQ(text.EditAbility(), 2);
  text.SetOptions(text.Options().With(coEditing));
  EXPECT_EQ(text.EditAbility(), 3);
  text.SetEnabled(false);
  EXPECT_EQ(text.EditAbility(), 0);

  // PrepareEditor copies the column's alignment, MaxLength and PasswordChar into the editor, shows
  // it, drops its border and sets its left margin to 1.
  text.SetAlignment(taCenter);
  text.SetMaxLength(12);
  text.SetPasswordChar(u'#');
  TNxEdit editor;
  text.PrepareEditor(editor);
  EXPECT_TRUE(editor.Visible);
  EXPECT_EQ(editor.Alignment, taCenter);
  EXPECT_FALSE(editor.Border);
  EXPECT_EQ(editor.EditMargins.Left, 1);
  EXPECT_EQ(editor.MaxLength, 12);
  EXPECT_EQ(editor.PasswordChar, u'#');

  {
    // This editor dies at the end of the inner scope while the column still refers to it, and the
    // column must notice and clear its InplaceEdit.
    TNxEdit external;
    check.SetInplaceEdit(&external);
    EXPECT_EQ(check.EditAbility(), 2);
  }
  EXPECT_EQ(check.InplaceEdit(), nullptr) << "a destroyed editor is forgotten";
}

// TextFormat builds DrawText flags from the alignment, vertical alignment, wrap kind, bidi mode
// and multi-line setting; passing true leaves out the end ellipsis.
TEST(Column, TextFormatFollowsTheColumn) {
  TNxTextColumn c;
  const TColumnDisplay& d = *c.Display();
  EXPECT_EQ(d.TextFormat(false), DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS | DT_SINGLELINE);
  EXPECT_EQ(d.TextFormat(true), DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
  // Right alignment, bottom alignment, word wrap and right-to-left each change the flags:
  // DT_SINGLELINE and DT_END_ELLIPSIS give way to DT_WORDBREAK | DT_EDITCONTROL.
  c.SetAlignment(taRightJustify);
  c.SetVerticalAlignment(taAlignBottom);
  c.SetWrapKind(wkWordWrap);
  c.SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(d.TextFormat(false), DT_NOPREFIX | DT_RTLREADING | DT_RIGHT | DT_BOTTOM | DT_WORDBREAK | DT_EDITCONTROL);
  // With MultiLine set, path ellipsis brings no DT_SINGLELINE, and taAlignTop adds no flag because
  // DT_TOP is zero in the Windows API.
  c.SetWrapKind(wkPathEllipsis);
  c.SetMultiLine(true);
  c.SetAlignment(taCenter);
  c.SetVerticalAlignment(taAlignTop);
  EXPECT_EQ(d.TextFormat(false), DT_NOPREFIX | DT_RTLREADING | DT_CENTER | DT_PATH_ELLIPSIS);
}

// With the default MinWidth of 8, asking for 3 keeps 3 as RequestedWidth but clamps Width to 8.
// One code-9 report follows, and its value is compared as it stands.
TEST(Column, WidthNeverGoesBelowMinWidth) {
  Fixture f;
  auto* c = f.Text(50);
  f.Take();
  c->SetWidth(3);
  EXPECT_EQ(c->Width(), 8);
  EXPECT_EQ(c->RequestedWidth(), 3);
  EXPECT_EQ(f.Take(), (Lines{"col0 code 9 (-42)"}));
}

// One setter case: the call to make on a fresh 80-wide text column, the lines the collection and
// owner record, and the codes a listener on the column hears.
struct SetterRow {
  const char* name;
  std::function<void(TNxTextColumn&)> set;
  Lines reports;  // column-change codes, then part repaints
  std::vector<int> listener;
};

// Each row runs on its own fixture, so reports never mix. Rows whose new value equals the current
// one (slide width 80, Visible true) expect nothing. The "stored only" setters change state
// without any report or listener call.
TEST(Column, WhatEachSetterReports) {
  const std::vector<SetterRow> rows = {
      {"InputValue", [](auto& c) { c.SetInputValue(u"v"); }, {"col0 code 1 (-1)"}, {}},
      {"SlideOptions", [](auto& c) { c.SetSlideOptions({soAutoSize}); }, {"col0 code 3 (-1)"}, {}},
      {"SlideBounds left", [](auto& c) { c.SlideBounds().SetLeft(8); }, {"col0 code 3 (-1)"}, {}},
      {"SlideBounds same width", [](auto& c) { c.SlideBounds().SetWidth(80); }, {}, {}},
      {"SlideBounds new height", [](auto& c) { c.SlideBounds().SetHeight(20); }, {"col0 code 3 (-1)"}, {}},
      {"Sorted off", [](auto& c) { c.SetSorted(false); }, {"col0 code 8 (-1)"}, {}},
      {"SortType", [](auto& c) { c.SetSortType(stNumeric); }, {"col0 code 5 (-1)"}, {}},
      {"SortKind", [](auto& c) { c.SetSortKind(skDescending); }, {"col0 code 5 (-1)"}, {}},
      {"Alignment", [](auto& c) { c.SetAlignment(taCenter); }, {"col0 code 6 (-1)"}, {0}},
      {"Color", [](auto& c) { c.SetColor(clRed); }, {"col0 code 6 (-1)"}, {2}},
      {"DrawingOptions", [](auto& c) { c.SetDrawingOptions(doCustom); }, {"col0 code 6 (-1)"}, {3}},
      {"VerticalAlignment", [](auto& c) { c.SetVerticalAlignment(taAlignTop); }, {"col0 code 6 (-1)"}, {}},
      {"InputCaption", [](auto& c) { c.SetInputCaption(u"c"); }, {"col0 code 6 (-1)"}, {}},
      {"Cursor", [](auto& c) { c.SetCursor(5); }, {"col0 code 6 (-1)"}, {}},
      {"Options", [](auto& c) { c.SetOptions({coCanSort}); }, {"col0 code 6 (-1)"}, {2}},
      {"Visible", [](auto& c) { c.SetVisible(false); }, {"col0 code 7 (-1)"}, {6}},
      {"Visible unchanged", [](auto& c) { c.SetVisible(true); }, {}, {}},
      {"WrapKind", [](auto& c) { c.SetWrapKind(wkNone); }, {"repaint 1"}, {}},
      {"Padding", [](auto& c) { c.SetPadding(2); }, {"repaint 1"}, {}},
      {"TextBefore", [](auto& c) { c.SetTextBefore(u"("); }, {"repaint 1"}, {}},
      {"PasswordChar", [](auto& c) { c.SetPasswordChar(u'*'); }, {"repaint 1"}, {}},
      {"SlideCaption", [](auto& c) { c.SetSlideCaption(u"s"); }, {"repaint 0"}, {}},
      {"header Caption", [](auto& c) { c.Header().SetCaption(u"选择"); }, {"repaint 0"}, {1}},
      {"footer Color", [](auto& c) { c.Footer().SetColor(clRed); }, {"repaint 0"}, {}},
      {"footer Alignment", [](auto& c) { c.Footer().SetAlignment(taCenter); }, {"repaint 2"}, {}},
      {"header Orientation", [](auto& c) { c.Header().SetOrientation(hoVertical); }, {"repaint 3"}, {}},
      {"header HideArrow", [](auto& c) { c.Header().SetHideArrow(false); }, {"repaint 3"}, {}},
      {"footer FormulaKind", [](auto& c) { c.Footer().SetFormulaKind(fkSum); }, {"col0 code 6 (-1)"}, {}},
      {"header Glyph", [](auto& c) { c.Header().SetGlyph({1, 1, {clRed}}); }, {"col0 code 6 (-1)"}, {}},
      {"name", [](auto& c) { c.SetName(u"NxTextColumn1"); }, {}, {1}},
      {"stored only", [](auto& c) {
         c.SetDefaultValue(u"d");
         c.SetDefaultWidth(3);
         c.SetMinWidth(9);
         c.SetEnabled(false);
         c.SetSlideAnchors({akRight});
         c.Header().SetHint(u"h");
       }, {}, {}},
  };
  // SCOPED_TRACE attaches the row's name to any failing expectation inside the loop body.
  for (const SetterRow& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f;
    auto* c = f.Text();
    std::vector<int> heard;
    // The listener is added after the column is made, so only the row's setter can put codes into
    // heard.
    c->AddListener([&](TNxCustomColumn*, int code) { heard.push_back(code); });
    f.Take();
    row.set(*c);
    // Collection reports come first and part repaints after them, matching the order of each row's
    // expected list.
    Lines reports = f.Log;
    for (const auto& r : f.Grid.Repaints) reports.push_back(r);
    EXPECT_EQ(reports, row.reports);
    EXPECT_EQ(heard, row.listener);
  }
}

// Pixels are stored by rows from the top. In the 2×2 glyph {1, 2, 3, 4} the bottom row is 3, 4, so
// the bottom-left pixel, 3, becomes the transparent colour.
TEST(Column, GlyphTakesItsBottomLeftPixelAsTransparentColour) {
  TNxTextColumn c;
  c.Header().SetGlyph({2, 2, {1, 2, 3, 4}});
  EXPECT_TRUE(c.Header().Glyph().Transparent);
  EXPECT_EQ(c.Header().Glyph().TransparentColor, 3);
}

// Sorting b turns a off first, so a's report (code 8, as for Sorted off) is logged before b's code
// 4.
TEST(Column, OneSortedColumnPerCollection) {
  Fixture f;
  auto* a = f.Text();
  auto* b = f.Text();
  a->SetSorted(true);
  f.Take();
  b->SetSorted(true);
  EXPECT_FALSE(a->Sorted());
  EXPECT_TRUE(b->Sorted());
  EXPECT_EQ(f.Take(), (Lines{"col0 code 8 (-1)", "col1 code 4 (-1)"}));
}

// A column class whose Capabilities include capRefusesSorted keeps Sorted false and reports
// nothing when asked to sort.
TEST(Column, ClassesThatRefuseSortedIgnoreIt) {
  class Unsortable : public TNxCustomColumn {
  public:
    uint32_t Capabilities() const override { return capRefusesSorted; }
  };
  Fixture f;
  auto* c = f.Columns.Add<Unsortable>();
  f.Take();
  c->SetSorted(true);
  EXPECT_FALSE(c->Sorted());
  EXPECT_TRUE(f.Take().empty());
}

// Like Sorted, coSearchColumn moves between columns: giving it to b takes it from a.
TEST(Column, OneSearchColumnPerCollection) {
  Fixture f;
  auto* a = f.Text();
  auto* b = f.Text();
  a->SetOptions(a->Options().With(coSearchColumn));
  b->SetOptions(b->Options().With(coSearchColumn));
  EXPECT_FALSE(a->Options().Contains(coSearchColumn));
  EXPECT_TRUE(b->Options().Contains(coSearchColumn));
}

// While ParentFont holds, the column shows the grid's font. Any change to the column's own font
// clears ParentFont and reports code 6, and setting ParentFont again copies the grid font back.
TEST(Column, ParentFontFollowsTheGridUntilTheColumnFontChanges) {
  Fixture f;
  f.Grid.Font.SetName(u"宋体");
  auto* c = f.Text();
  EXPECT_EQ(c->Font().Name(), u"宋体");
  EXPECT_TRUE(c->ParentFont());
  f.Take();
  c->Font().SetSize(12);
  EXPECT_FALSE(c->ParentFont());
  EXPECT_EQ(f.Take(), (Lines{"col0 code 6 (-1)"}));
  c->SetParentFont(true);
  EXPECT_TRUE(c->ParentFont());
  EXPECT_EQ(c->Font().Size(), f.Grid.Font.Size());
}

// Columns made between BeginLoading and EndLoading are sized once, at EndLoading. 301 free pixels
// shared by two auto-size columns is 150.5 each, rounded so that the first gets 150 and the second
// 151.
TEST(Columns, AutoSizeColumnsShareTheFreeWidth) {
  Fixture f;
  f.Grid.ClientWidth = 301;
  f.Columns.BeginLoading();
  auto* a = f.Text(100);
  auto* b = f.Text(100);
  a->SetOptions(a->Options().With(coAutoSize));
  b->SetOptions(b->Options().With(coAutoSize));
  f.Columns.EndLoading();
  EXPECT_EQ(a->Width(), 150);
  EXPECT_EQ(b->Width(), 151) << "the remainders 0.5 + 0.5 reach 1 at the second column";

  // A fixed-width column is served first and the indicator strip is not shared.
  f.Grid.Indicator = true;
  // 393 = 12 for the indicator + 80 for the new fixed column + 301, which leaves the same 301 for
  // the two auto-size columns.
  f.Grid.ClientWidth = 12 + 80 + 301;
  auto* fixed = f.Text(80);
  EXPECT_EQ(fixed->Width(), 80);
  EXPECT_EQ(a->Width(), 150);
  EXPECT_EQ(b->Width(), 151);

  // Only the columns after a resized one share what it leaves.
  a->SetWidth(100);
  // Fixing a at 100 leaves 301 − 100 = 201 for b, the only auto-size column after it.
  EXPECT_EQ(a->Width(), 100);
  EXPECT_EQ(b->Width(), 201);
}

// With the indicator on (12 wide, as a's Left shows) and two fixed columns, FixedWidth is 30 + 40
// = 70 and c starts at 12 + 30 + 40 = 82.
TEST(Columns, OffsetsFixedWidthAndVisibleIndexes) {
  Fixture f;
  auto* a = f.Text(30);
  auto* b = f.Text(40);
  auto* c = f.Text(50);
  f.Grid.Indicator = true;
  f.Columns.SetFixedCols(2);
  EXPECT_EQ(f.Columns.FixedWidth(), 70);
  EXPECT_EQ(a->Left(), 12);
  EXPECT_EQ(c->Left(), 82);
  // Hiding b gives it VisibleIndex −1 and moves c to 12 + 30 = 42. FixedCols still covers two
  // columns, and only a among them is visible, so FixedWidth drops to 30. VisibleWidth is 30 + 50
  // = 80, without the indicator.
  b->SetVisible(false);
  EXPECT_EQ(b->VisibleIndex(), -1);
  EXPECT_EQ(c->VisibleIndex(), 1);
  EXPECT_EQ(c->Left(), 42);
  EXPECT_EQ(f.Columns.FixedWidth(), 30);
  EXPECT_EQ(f.Columns.VisibleCount(), 2);
  EXPECT_EQ(f.Columns.VisibleWidth(), 80);
}

// b is disabled and d is hidden, so only a and c are active. At either end, NextActive and
// PreviousActive return the column they were given.
TEST(Columns, ActiveColumnSearchSkipsHiddenAndDisabled) {
  Fixture f;
  auto* a = f.Text();
  auto* b = f.Text();
  auto* c = f.Text();
  auto* d = f.Text();
  b->SetEnabled(false);
  d->SetVisible(false);
  EXPECT_EQ(f.Columns.FirstActive(), a);
  EXPECT_EQ(f.Columns.LastActive(), c);
  EXPECT_EQ(f.Columns.NextActive(a), c);
  EXPECT_EQ(f.Columns.NextActive(c), c) << "no next: the column itself";
  EXPECT_EQ(f.Columns.PreviousActive(c), a);
  EXPECT_EQ(f.Columns.PreviousActive(a), a);
  EXPECT_TRUE(f.Columns.IsLastActive(c));
  EXPECT_FALSE(f.Columns.IsFirstActive(b));
}

// Each Add logs a kind-0 change with index −1, and then the SetWidth inside Text reports code 9.
// Removing b logs a kind-1 change at its index, 1.
TEST(Columns, StructureHooksAndRemoval) {
  Fixture f;
  f.Text();
  auto* b = f.Text();
  f.Text();
  EXPECT_EQ(f.Take(), (Lines{"changing 0 -1", "changed 0 -1", "col0 code 9 (0)", "changing 0 -1", "changed 0 -1",
                              "col1 code 9 (0)", "changing 0 -1", "changed 0 -1", "col2 code 9 (0)"}));
  // Remove hands ownership back as a unique_ptr; releasing and deleting it destroys b outside the
  // collection.
  delete f.Columns.Remove(b).release();
  EXPECT_EQ(f.Take(), (Lines{"changing 1 1", "changed 1 1"}));
  EXPECT_EQ(f.Columns.Count(), 2);
  EXPECT_EQ(f.Columns.Item(1)->Position(), 1) << "positions are renumbered";
  // Item checks its index: asking for index 2 among two columns throws EListError with the index
  // in the message.
  try {
    f.Columns.Item(2);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (2)");
  }

  // A column destroyed on its own leaves the collection.
  delete f.Columns.Item(0);
  EXPECT_EQ(f.Columns.Count(), 1);
  EXPECT_EQ(f.Take(), (Lines{"changing 1 0", "changed 1 0"}));
}

// Moving a from position 0 to 2 gives the order b, c, a, so c starts at 20 and a at 20 + 30 = 50.
// a keeps Index 0 and reports code 2 twice, first with value 0 and then with −1.
TEST(Columns, MovingAPositionRenumbersAndReportsTheOldPosition) {
  Fixture f;
  auto* a = f.Text(10);
  auto* b = f.Text(20);
  auto* c = f.Text(30);
  f.Take();
  a->SetPosition(2);
  EXPECT_EQ(f.Columns.PositionItem(0), b);
  EXPECT_EQ(f.Columns.PositionItem(2), a);
  EXPECT_EQ(a->Position(), 2);
  EXPECT_EQ(b->Position(), 0);
  EXPECT_EQ(c->Left(), 20);
  EXPECT_EQ(a->Left(), 50);
  EXPECT_EQ(a->Index(), 0) << "the column index is creation order";
  EXPECT_EQ(f.Take(), (Lines{"col0 code 2 (0)", "col0 code 2 (-1)"}));
  // Moving a position onto itself reports nothing, and a target of 3 among three columns throws.
  f.Columns.MovePosition(1, 1);
  EXPECT_TRUE(f.Take().empty());
  EXPECT_THROW(f.Columns.MovePosition(0, 3), EListError);
}

// During loading, columns are read in stored order, B before A, each with its saved position.
// EndLoading places them by position, so A ends up first although B was created first.
TEST(Columns, LoadingPlacesColumnsByPositionAndMergesNamesakes) {
  Fixture f;
  f.Columns.BeginLoading();
  auto make = [](const char16_t* name, int position, const char16_t* caption) {
    auto c = std::make_unique<TNxTextColumn>();
    c->SetName(name);
    c->SetPosition(position);
    c->Header().SetCaption(caption);
    return c;
  };
  auto* second = f.Columns.ReadColumn(make(u"B", 1, u"b"));
  auto* first = f.Columns.ReadColumn(make(u"A", 0, u"a"));
  f.Take();
  second->SetWidth(40);  // loading: no reports, no redistribution
  EXPECT_TRUE(f.Take().empty());
  // Reading a second column named B returns the existing B and copies the new caption into it, so
  // the count stays at 2.
  auto* merged = f.Columns.ReadColumn(make(u"B", 1, u"b2"));
  EXPECT_EQ(merged, second);
  EXPECT_EQ(second->Header().Caption(), u"b2");
  f.Columns.EndLoading();
  EXPECT_EQ(f.Columns.Count(), 2);
  EXPECT_EQ(f.Columns.PositionItem(0), first);
  EXPECT_EQ(f.Columns.PositionItem(1), second);
  EXPECT_EQ(f.Columns.Item(0), second) << "creation order is reading order";
}

// Assign carries alignment, width, text decorations, MaxLength, the header caption, the footer
// formula and the slide bounds from one text column to another.
TEST(Columns, AssignCopiesLookAndTextSettings) {
  TNxTextColumn from;
  from.SetAlignment(taRightJustify);
  from.SetWidth(33);
  from.SetTextAfter(u"]");
  from.SetMaxLength(4);
  from.Header().SetCaption(u"作者");
  from.Footer().SetFormulaKind(fkCount);
  from.SlideBounds().SetTop(3);
  TNxTextColumn to;
  to.Assign(from);
  EXPECT_EQ(to.Alignment(), taRightJustify);
  EXPECT_EQ(to.Width(), 33);
  EXPECT_EQ(to.TextAfter(), u"]");
  EXPECT_EQ(to.MaxLength(), 4);
  EXPECT_EQ(to.Header().Caption(), u"作者");
  EXPECT_EQ(to.Footer().FormulaKind(), fkCount);
  EXPECT_EQ(to.SlideBounds().Top(), 3);
}

}  // namespace
}  // namespace yl
