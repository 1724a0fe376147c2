// Painting through the recording canvas: cell colours and states, the text and check-box
// painters' placements, headers with sort arrows, grid lines per style, the focus frame, the
// filler rows and the caption of an empty grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid/ColumnClasses.h"
#include "grid/ColumnDisplay.h"
#include "grid/ColumnPainters.h"
#include "grid/ColumnParts.h"
#include "grid/Grid.h"
#include "grid/GridPainter.h"
#include "platform/ui/api/RecordingCanvas.h"
#include "platform/ui/api/RecordingGridHost.h"
#include "platform/ui/api/SystemColors.h"

namespace yl {
namespace {

using Lines = std::vector<std::string>;
using platform::TGridRect;

// A check-box column (27) and two text columns (60, 80) in a 300 × 148 window, three rows.
struct PaintFixture {
  // The host and the canvas share the same 300 × 148 size, so the body reaches y 148 and the strip
  // right of the columns reaches x 300, as the filler test expects.
  platform::TRecordingGridHost Host{300, 148};
  TNxGrid Grid{&Host};
  // Members are built in declaration order, so Grid already exists when the painter is given it.
  TGridPainter Painter{Grid};
  platform::TRecordingCanvas Canvas{{0, 0, 300, 148}};

  explicit PaintFixture(int rows = 3) {
    // Column 0 covers x 0..27, column 1 covers 27..87 and column 2 covers 87..167. Every cell
    // rectangle in the expectations uses these edges.
    auto* check = Grid.Columns().Add<TNxCheckBoxColumn>();
    check->SetWidth(27);
    check->Header().SetCaption(u"x");
    auto* a = Grid.Columns().Add<TNxTextColumn>();
    a->SetWidth(60);
    a->Header().SetCaption(u"Name");
    auto* b = Grid.Columns().Add<TNxTextColumn>();
    b->SetWidth(80);
    b->Header().SetCaption(u"Size");
    // The cells are written only after the rows have been appended.
    Grid.AppendRows(rows);
    for (int r = 0; r < rows; ++r) {
      // Only row 0 is checked. The check-box expectations therefore see one checked box and two
      // unchecked ones.
      Grid.CellAt(0, r)->SetBoolean(r == 0);
      // Adding r to '0' gives "n0", "n1" and "n2". This stays a single digit only while rows is
      // below 10.
      Grid.SetCellText(1, r, u"n" + std::u16string(1, static_cast<char16_t>(u'0' + r)));
      Grid.SetCellText(2, r, u"s");
    }
  }
  // Calls is cleared before every paint. Without that, the lines from earlier paints would pile up
  // and Count would report too many.
  Lines Paint() {
    Canvas.Calls.clear();
    Painter.Paint(Canvas);
    return Canvas.Calls;
  }
  // Has needs the whole line to match. Count below only compares the start of each line.
  static bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static int Count(const Lines& lines, const std::string& prefix) {
    // rfind(prefix, 0) can only match at position 0, so this is a prefix test. For example, "fill
    // (27," counts the fills of column 1.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

TEST(PaintGrid, ProgramGridHasNoLinesAndHighlightsTheCurrentCellOnlyWhileFocused) {
  PaintFixture f;
  // A themed canvas draws no header edges. A zero line count then shows that no grid lines are
  // drawn without goGrid.
  f.Canvas.Themed = true;  // headers as theme parts: every line drawn would be a grid line
  // The current cell is column 1, row 1, which is the rectangle (27,34,87,50).
  f.Grid.SelectCell(1, 1);
  f.Painter.Focused = true;
  Lines focused = f.Paint();
  EXPECT_EQ(PaintFixture::Count(focused, "line"), 0);
  // Cell (1,1): columns start at 27, rows at 18 and are 16 high.
  EXPECT_TRUE(PaintFixture::Has(focused, "fill (27,34,87,50) clHighlight"));
  EXPECT_TRUE(PaintFixture::Has(focused, "text \"n1\" (29,34,85,50) 8824 clHighlightText"));
  EXPECT_TRUE(PaintFixture::Has(focused, "focus (27,34,87,50)"));

  // Only the Focused flag changes between the two paints. That flag alone switches the highlight
  // and the focus frame.
  f.Painter.Focused = false;
  Lines unfocused = f.Paint();
  EXPECT_TRUE(PaintFixture::Has(unfocused, "fill (27,34,87,50) clWindow"));
  EXPECT_FALSE(PaintFixture::Has(unfocused, "fill (27,34,87,50) clHighlight"));
  EXPECT_EQ(PaintFixture::Count(unfocused, "focus"), 0);
}

TEST(PaintGrid, CheckBoxPlacementAndCheckMark) {
  PaintFixture f;
  // Row 0 checked: cell (0,18,27,34), box 11 × 11 at x = 0 + 2, y = 26 - 5.
  Lines lines = f.Paint();
  // The frame runs 2..13 wide and 21..32 high. The row centre is 18 + 8 = 26, and 26 - 5 = 21.
  EXPECT_TRUE(PaintFixture::Has(lines, "frame (2,21,13,32) clBtnShadow"));
  EXPECT_TRUE(PaintFixture::Has(lines, "line (4,25) (6,27) (11,22) clWindowText"));
  EXPECT_TRUE(PaintFixture::Has(lines, "line (4,26) (6,28) (11,23) clWindowText"));
  EXPECT_TRUE(PaintFixture::Has(lines, "line (4,27) (6,29) (11,24) clWindowText"));
  EXPECT_EQ(PaintFixture::Count(lines, "line"), 3 + 3 * 2);  // the mark, two 3D edges per header

  // The themed box is 13 × 13 at (2, row top + 2). The checked row 0 reports state 5 and the
  // unchecked row 1 reports state 1.
  f.Canvas.Themed = true;
  lines = f.Paint();
  EXPECT_TRUE(PaintFixture::Has(lines, "theme checkbox 5 (2,20,15,33)"));
  EXPECT_TRUE(PaintFixture::Has(lines, "theme checkbox 1 (2,36,15,49)"));
}

TEST(PaintGrid, BoxPlacementByAlignment) {
  // Worked numbers for this 10..50 × 20..40 cell with an 11-pixel box: left gives 10 + 2, right
  // gives 50 - 2 - 11 = 37, bottom gives 40 - 2 - 11 = 27. Centred gives the centre 30 minus 5,
  // which is 25 on both axes.
  const TGridRect cell{10, 20, 50, 40};
  struct Case {
    TAlignment H;
    TVerticalAlignment V;
    platform::TGridPoint Expected;
  } cases[] = {
      {taLeftJustify, taAlignTop, {12, 22}},   {taRightJustify, taAlignBottom, {37, 27}},
      {taCenter, taVerticalCenter, {25, 25}},  {taLeftJustify, taVerticalCenter, {12, 25}},
  };
  // On a failure, the alignments are printed as integers to identify the case.
  for (const Case& c : cases) EXPECT_EQ(PlaceBox(cell, 11, 11, c.H, c.V), c.Expected) << int(c.H) << int(c.V);
}

TEST(PaintGrid, HintMarkAndSortArrow) {
  PaintFixture f;
  f.Canvas.Themed = true;
  f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(aoHintMarks));
  // Only cell (2,0) gets a hint, so exactly one hint mark should appear.
  f.Painter.OnCellHint = [](TNxGridSender, int c, int r, std::u16string& hint) {
    if (c == 2 && r == 0) hint = u"tip";
  };
  f.Grid.Columns().Item(1)->SetSorted(true);
  Lines lines = f.Paint();
  // The mark is a triangle in the top-right corner of cell (2,0). Column 2 ends at 167, so the
  // mark spans x 162..166 and y 18..22.
  EXPECT_TRUE(PaintFixture::Has(lines, "polygon (162,18) (166,18) (166,22) $0000FF/$0000FF"));
  EXPECT_EQ(PaintFixture::Count(lines, "polygon (162"), 1);
  // Caption "Name" at 27 + 2, width 4 * 7 + 2: arrow at 29 + 30 + 19, y = 18 / 2 - 4.
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"Name\" (29,0,87,18) 8824 clWindowText"));
  EXPECT_TRUE(PaintFixture::Has(lines, "polygon (78,9) (82,5) (86,9) clGrayText/clGrayText"));

  // Descending flips the arrow: its apex moves from y 5 to y 9.
  f.Grid.Columns().Item(1)->SetSortKind(skDescending);
  lines = f.Paint();
  EXPECT_TRUE(PaintFixture::Has(lines, "polygon (78,5) (82,9) (86,5) clGrayText/clGrayText"));
}

TEST(PaintGrid, GridLinesPerStyle) {
  struct Case {
    TGridLinesStyle Style;
    bool ThreeD;
    Lines Expected;  // the lines of cell (1,0)
  } cases[] = {
      {lsNormal, false, {"line (27,34) (88,34) clBtnFace", "line (86,17) (86,35) clBtnFace"}},
      {lsHorizontalOnly, false, {"line (27,34) (88,34) clBtnFace"}},
      {lsVerticalOnly, false, {"line (86,17) (86,35) clBtnFace"}},
      {lsNormal, true,
       {"line (27,35) (88,35) clBtnFace", "line (27,18) (88,18) clBtnHighlight", "line (27,18) (27,36) clBtnHighlight",
        "line (86,18) (86,36) clBtnFace"}},
  };
  // Each case builds a fresh fixture, so the options of one case never carry into the next.
  for (const Case& c : cases) {
    PaintFixture f;
    f.Canvas.Themed = true;
    // goGrid turns the lines on. In the first test, without it, no lines are drawn.
    f.Grid.SetOptions(f.Grid.Options().With(goGrid));
    f.Grid.SetGridLinesStyle(c.Style);
    if (c.ThreeD) f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(ao3DGridLines));
    const Lines lines = f.Paint();
    // The style and the expected line are printed on failure.
    for (const std::string& e : c.Expected) EXPECT_TRUE(PaintFixture::Has(lines, e)) << int(c.Style) << " " << e;
  }
}

TEST(PaintGrid, FramedStyleDrawsTheLastRowAndColumnInBlack) {
  PaintFixture f;
  f.Canvas.Themed = true;
  f.Grid.SetOptions(f.Grid.Options().With(goGrid));
  f.Grid.SetGridLinesStyle(lsFramed);
  const Lines lines = f.Paint();
  // Rows are 16 + 1 apart: row 2 spans 52..68, line below at 68; column 2 ends at 167.
  EXPECT_TRUE(PaintFixture::Has(lines, "line (87,68) (168,68) $000000"));
  // The right edge of column 2 is drawn at 166, one pixel inside its end at 167.
  EXPECT_TRUE(PaintFixture::Has(lines, "line (166,17) (166,35) $000000"));
  // The inner row line under row 0 keeps clBtnFace. Only the outer edges turn black.
  EXPECT_TRUE(PaintFixture::Has(lines, "line (87,34) (168,34) clBtnFace"));
}

TEST(PaintGrid, FillerCellsCoverTheBodyBelowTheLastRow) {
  PaintFixture f(1);
  f.Canvas.Themed = true;
  const Lines lines = f.Paint();
  // Body 18..148; row 0 at 18; filler rows of 16 from 34 on: 34, 50, ..., 146 (8 rows).
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (27,34,87,50) clWindow"));
  // The last filler row, 146..162, runs past the window bottom at 148. Filler rows are drawn
  // whole, not clipped to the body.
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (27,146,87,162) clWindow"));
  // The count is the one real row plus eight fillers: 34 + 16 × 7 = 146.
  EXPECT_EQ(PaintFixture::Count(lines, "fill (27,"), 1 + 8);
  // The area right of the columns: themed empty header, then the grid colour.
  EXPECT_TRUE(PaintFixture::Has(lines, "theme header-empty 1 (167,0,300,18)"));
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (167,18,300,148) clWindow"));
}

TEST(PaintGrid, CaptionOnlyInAnEmptyGrid) {
  PaintFixture f(0);
  f.Grid.SetCaption(u"No results");
  Lines lines = f.Paint();
  // The caption fills the whole body rectangle below the header.
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"No results\" (0,18,300,148) 825 clWindowText"));
  f.Grid.AppendRows(1);
  lines = f.Paint();
  // A single row is enough to hide the caption.
  EXPECT_EQ(PaintFixture::Count(lines, "text \"No results\""), 0);
}

TEST(PaintGrid, SortedWhiteAndUnfilledCells) {
  PaintFixture f;
  f.Grid.Columns().Item(2)->SetSorted(true);
  f.Grid.SetSortedStyle(soWhite);
  Lines lines = f.Paint();
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (87,18,167,34) $FFFFFF"));

  // aoDontFillCells drops the sorted column's white fill.
  f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(aoDontFillCells));
  lines = f.Paint();
  EXPECT_FALSE(PaintFixture::Has(lines, "fill (87,18,167,34) $FFFFFF"));
  // The handler draws on the same recording canvas as the painter. Its fill therefore shows up
  // among the recorded calls.
  f.Painter.OnDrawCellBackground = [&](TNxGridSender, int c, int r, TGridRect rect, TCellState, bool&) {
    if (c == 2 && r == 0) {
      f.Canvas.SetBrushColor(0x00FF00);
      f.Canvas.FillRect(rect);
    }
  };
  lines = f.Paint();
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (87,18,167,34) $00FF00"));
}

TEST(PaintGrid, CellsUnderTheFixedColumnsAreNotPainted) {
  PaintFixture f;
  f.Grid.SetFixedCols(1);
  f.Grid.Columns().Item(1)->SetWidth(200);  // strip 27 + 200 + 80 = 307 > 300: scrollable
  // The assertion below stops the test if no scrolling took place, because the later rectangles
  // depend on a non-zero offset.
  f.Grid.UpdateHorzScrollBar();
  f.Grid.ScrollColumnIntoView(2);
  ASSERT_GT(f.Grid.HorzPosition(), 0);
  Lines lines = f.Paint();
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (0,18,27,34) clWindow"));  // the fixed column stays
  // Column 2 now ends at the client edge; column 1 is partly under the fixed strip.
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"s\" (222,18,298,34) 8824 clWindowText"));
  f.Grid.Columns().Item(1)->SetWidth(20);
  f.Grid.Columns().Item(2)->SetWidth(400);
  f.Grid.UpdateHorzScrollBar();
  f.Grid.ScrollColumnIntoView(2);
  lines = f.Paint();
  // With column 1 at 20 pixels and column 2 at 400, scrolling column 2 into view leaves no text
  // drawn for column 1's "n0".
  EXPECT_EQ(PaintFixture::Count(lines, "text \"n0\""), 0);
}

TEST(PaintGrid, IndicatorMarksTheCurrentRow) {
  PaintFixture f;
  f.Grid.SetOptions(f.Grid.Options().With(goIndicator));
  f.Grid.SelectCell(1, 1);
  const Lines lines = f.Paint();
  // Row 1 at 34..50: mark 6 × 11 centred in the 12-pixel column, then the cell inverted.
  EXPECT_TRUE(PaintFixture::Has(lines, "polygon (3,36) (8,41) (3,46) clWindowText/clWindowText"));
  EXPECT_TRUE(PaintFixture::Has(lines, "invert (0,34,12,50)"));
  // Only the current row's indicator cell is inverted.
  EXPECT_EQ(PaintFixture::Count(lines, "invert"), 1);
}

TEST(PaintGrid, SlidesPlaceCellsAtTheirSlideBounds) {
  PaintFixture f(2);
  f.Grid.SetGridStyle(gsSlides);
  TNxSlideBounds& b = f.Grid.Columns().Item(1)->SlideBounds();
  b.SetLeft(10);
  b.SetTop(5);
  b.SetWidth(100);
  b.SetHeight(20);
  // With columns 0 and 2 hidden, each slide shows only column 1.
  f.Grid.Columns().Item(0)->SetVisible(false);
  f.Grid.Columns().Item(2)->SetVisible(false);
  const Lines lines = f.Paint();
  // Slides of 80 from the body top 18: row 0 at 18, row 1 at 98.
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (10,23,110,43) clWindow"));
  EXPECT_TRUE(PaintFixture::Has(lines, "frame (10,103,110,123) clBtnFace"));
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"n1\" (12,103,108,123) 8824 clWindowText"));
  // One text per slide: "n0" and "n1".
  EXPECT_EQ(PaintFixture::Count(lines, "text \"n"), 2);
}

TEST(PaintGrid, FormattingAndColouringEventsSeeTheStateAndChangeTheCell) {
  PaintFixture f;
  f.Grid.SelectCell(1, 0);
  f.Painter.Focused = true;
  f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(aoBoldTextSelection));
  Lines seen;
  // Cell (2,1) gets a new background colour. Cell (1,0) records the state it was given.
  f.Grid.OnCellColoring = [&](TNxGridSender, int c, int r, TColor& cell, TColor&, TCellState state) {
    if (c == 2 && r == 1) cell = 0x00FFFF;
    if (c == 1 && r == 0) seen.push_back("colour " + std::to_string(state.Mask));
  };
  f.Grid.OnCellFormating = [&](TNxGridSender, int c, int r, TColor& text, TFontStyles& style, TCellState state) {
    if (c == 2 && r == 2) text = 0xFF0000;
    if (c == 1 && r == 0) seen.push_back("format " + std::to_string(state.Mask) + " bold " +
                                         std::to_string(style.Contains(fsBold)));
  };
  const Lines lines = f.Paint();
  // This is the state expected for the current cell of a focused grid with aoBoldTextSelection
  // set.
  const TCellState selected{csSelected, csBoldTextSelection, csFocused};
  // The order of the seen lines shows colouring runs before formatting for the same cell. "bold 1"
  // shows the bold style is already set when the formatting handler runs.
  EXPECT_EQ(seen, (Lines{"colour " + std::to_string(selected.Mask), "format " + std::to_string(selected.Mask) + " bold 1"}));
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (87,34,167,50) $00FFFF"));
  // The colour set for cell (2,2) is used for its text at (89,50,165,66).
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"s\" (89,50,165,66) 8824 $FF0000"));

  f.Grid.SetEnabled(false);
  // In a disabled grid the text of row 2, which is not selected, is drawn in clGrayText.
  EXPECT_TRUE(PaintFixture::Has(f.Paint(), "text \"n2\" (29,50,85,66) 8824 clGrayText"));
}

TEST(PaintGrid, FullRowModeFramesTheWholeRow) {
  PaintFixture f;
  f.Grid.SetOptions(f.Grid.Options().With(goSelectFullRow));
  f.Grid.SelectCell(1, 2);
  f.Painter.Focused = true;
  const Lines lines = f.Paint();
  // The frame spans every column, including the check-box column, from 0 to the end of column 2 at
  // 167.
  EXPECT_TRUE(PaintFixture::Has(lines, "focus (0,50,167,66)"));
  EXPECT_EQ(PaintFixture::Count(lines, "focus"), 1);
  f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(aoHideFocus));
  EXPECT_EQ(PaintFixture::Count(f.Paint(), "focus"), 0);
}

TEST(PaintGrid, InputLineAndFooterWithItsFormula) {
  PaintFixture f;
  f.Canvas.Themed = true;
  // Braces replace the whole option set. goHeader is listed so the header stays.
  f.Grid.SetOptions({goHeader, goInput, goFooter, goGrid});
  TColumnFooter& footer = f.Grid.Columns().Item(2)->Footer();
  footer.SetFormulaKind(fkSum);
  footer.SetFormatMaskKind(mkFloat);
  // The value 12.5 with mask "0.00" and the "= " prefix appears as "= 12.50".
  footer.SetFormatMask(u"0.00");
  footer.SetTextBefore(u"= ");
  footer.SetFormulaValue(12.5);
  f.Grid.Columns().Item(1)->Footer().SetCaption(u"Total");
  const Lines lines = f.Paint();
  // Footer band: 148 - 18 - 4 - 1 = 125; the strip 125..129, the cells 129..148 less the grid line.
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (0,125,167,129) clBtnFace"));
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (87,129,166,147) clWindow"));
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"= 12.50\" (89,129,164,147) 8824 clWindowText"));
  EXPECT_TRUE(PaintFixture::Has(lines, "text \"Total\" (29,129,84,147) 8824 clWindowText"));
  // Input line under the header: 18..35 (16 + the line), then its 6-pixel strip.
  EXPECT_TRUE(PaintFixture::Has(lines, "fill (0,35,167,41) clBtnFace"));
  // The body starts below the input strip: 35 + 6 = 41.
  EXPECT_EQ(f.Grid.BodyRect().Top, 41);
}

TEST(PaintGrid, ColourArithmetic) {
  EXPECT_EQ(DarkenColor(0xFFFFFF), 0xF4F4F4);
  EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 10), 0xF4F4F4);
  // A weight of 255 is still accepted.
  EXPECT_EQ(BlendColor(0xFFFFFF, 0x000000, 255), 0xFEFEFE);
  EXPECT_EQ(AlphaBlendSelection(0xFF0000, 0xFFFFFF), 0xFFBFBF);
  // Weights above 255 throw.
  EXPECT_THROW(BlendColor(0, 0, 256), EBlendWeightError);
  EXPECT_EQ(platform::SystemPalette().Resolve(clWindow), 0xFFFFFF);
}

}  // namespace
}  // namespace yl

namespace yl {
namespace {

TEST(PaintGrid, FocusFrameVariants) {
  struct Case {
    TGridOptions Options;
    TAppearanceOptions Appearance;
    std::string Frame;  // the one frame drawn
  } cases[] = {
      {{goHeader}, {}, "focus (27,34,87,50)"},
      // Over a blended selection the frame is a plain outline that scrolls with the cell.
      {{goHeader}, {aoAlphaBlendedSelection}, "frame (27,34,87,50) clHighlight"},
      {{goHeader, goSelectFullRow}, {}, "focus (0,34,167,50)"},
      // Indicating the selected cell, a full-row grid frames the current cell alone.
      {{goHeader, goSelectFullRow}, {aoIndicateSelectedCell}, "focus (27,34,87,50)"},
      {{goHeader, goSelectFullRow}, {aoIndicateSelectedCell, aoAlphaBlendedSelection}, "frame (27,34,87,50) clHighlight"},
  };
  for (const Case& c : cases) {
    PaintFixture f;
    f.Grid.SetOptions(c.Options);
    f.Grid.SetAppearanceOptions(c.Appearance);
    // Cell (1,1) is (27,34,87,50). The full-row frame widens it to the range 0..167.
    f.Grid.SelectCell(1, 1);
    f.Painter.Focused = true;
    const Lines lines = f.Paint();
    // A focus rectangle is expected exactly once when the case names one. Plain frame cases expect
    // none.
    EXPECT_EQ(PaintFixture::Count(lines, "focus"), c.Frame.rfind("focus", 0) == 0 ? 1 : 0) << c.Frame;
    EXPECT_TRUE(PaintFixture::Has(lines, c.Frame)) << c.Frame;
  }
}

TEST(PaintGrid, ColumnPaintersReceiveTheRowsPainterValueAndTheCell) {
  PaintFixture f;
  // Only row 1 is given a PainterValue. The other rows report -1, as the expected lines show.
  f.Grid.Cells().RowAt(1)->PainterValue = 7;
  TNxCustomColumn* column = f.Grid.Columns().Item(1);
  // With doCustom, the handler below runs for column 1's cells.
  column->SetDrawingOptions(doCustom);
  Lines seen;
  f.Painter.OnCustomDrawCell = [&](TNxGridSender, int c, int r, const TGridRect&, TCellState) {
    if (c != 1) return;
    // The column's Display is read inside the callback. At that moment it holds the row being
    // drawn: its client rectangle and display text.
    const TColumnDisplay& d = *column->Display();
    seen.push_back(std::to_string(r) + " " + std::to_string(d.PainterValue) + " " +
                   platform::TRecordingGridHost::Rect(d.ClientRect) + " " + std::string(d.DisplayText.begin(), d.DisplayText.end()));
  };
  f.Paint();
  // One line per row, in row order, each with the cell rectangle and the text of that row.
  EXPECT_EQ(seen, (Lines{"0 -1 (27,18,87,34) n0", "1 7 (27,34,87,50) n1", "2 -1 (27,50,87,66) n2"}));
}

}  // namespace
}  // namespace yl
