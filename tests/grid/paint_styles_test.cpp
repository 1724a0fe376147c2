// The display styles: what each draws for a header, a sort arrow, a pressed header and the
// indicator cells, and the vertical gradient.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridPainter.h"
#include "platform/ui/api/RecordingCanvas.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using Lines = std::vector<std::string>;

// This Has matches a prefix. The lines in the cases are therefore only the start of each recorded
// call.
bool Has(const Lines& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// One sorted text column "Name" (100 wide) pressed, in a 200 × 60 window with an indicator.
Lines PaintHeader(THeaderStyle style, bool themed) {
  platform::TRecordingGridHost host(200, 60);
  TNxGrid grid(&host);
  auto* column = grid.Columns().Add<TNxTextColumn>();
  column->SetWidth(100);
  column->Header().SetCaption(u"Name");
  column->SetSorted(true);
  // The indicator takes x 0..12, so the single header lies at (12,0,112,18).
  grid.SetOptions({goHeader, goIndicator});
  grid.SetHeaderStyle(style);
  TGridPainter painter(grid);
  platform::TRecordingCanvas canvas({0, 0, 200, 60});
  canvas.Themed = themed;
  // The pressed column is set on the chosen style's state before painting. That is what makes some
  // styles record an invert over the header.
  painter.StyleOf(style).PressedColumn = 0;
  painter.Paint(canvas);
  return canvas.Calls;
}

TEST(PaintStyles, EachStyleDrawsItsHeader) {
  // Header (12,0,112,18); caption at 14, 4 * 7 + 2 wide: arrow at 14 + 30 + 19 = 63, y 5.
  struct Case {
    const char* Name;
    THeaderStyle Style;
    bool Themed;
    Lines Present;
    Lines Absent;
  } cases[] = {
      {"auto themed", hsAuto, true,
       {"theme header-item 3 (12,0,112,18)", "polygon (63,9) (67,5) (71,9) clGrayText", "theme header-item 1 (0,0,12,18)",
        "theme header-empty 1 (112,0,200,18)"},
       {"invert (12,0,112,18)"}},
      {"auto plain", hsAuto, false,
       {"fill (12,0,111,17) clBtnFace", "line (12,17) (12,0) (112,0) clBtnHighlight", "line (67,5) (63,12) clBtnShadow",
        "invert (12,0,112,18)", "fill (112,0,200,60) clWindow"},
       {"theme"}},
      {"flat", hsFlatBorders, false,
       {"fill (12,0,112,18) clBtnFace", "line (111,0) (111,17) (11,17) clGrayText"}, {"invert"}},
      {"old", hsOldStyle, false, {"line (111,0) (111,17) (11,17) clWindowFrame", "invert (12,0,112,18)"}, {}},
      {"outlook", hsOutlook, false, {"line (12,17) (112,17)", "invert (12,0,112,18)"}, {}},
      {"vista", hsVista, false, {"fill (12,0,112,18) $FFFFFF"}, {"polygon", "line (67,5)"}},
      {"office 2007", hsOffice2007, false, {"line (12,0) (112,0)", "line (67,5) (63,12) clBtnShadow"}, {"invert"}},
      {"office 2010", hsOffice2010, false, {"polygon (63,9) (67,5) (71,9) $000000/$B5ACA5"}, {"invert"}},
  };
  for (const Case& c : cases) {
    // Each case paints its own new grid and canvas.
    const Lines lines = PaintHeader(c.Style, c.Themed);
    for (const std::string& p : c.Present) EXPECT_TRUE(Has(lines, p)) << c.Name << ": " << p;
    for (const std::string& a : c.Absent) EXPECT_FALSE(Has(lines, a)) << c.Name << ": " << a;
  }
}

TEST(PaintStyles, VerticalHeadersDrawTurnedText) {
  platform::TRecordingGridHost host(200, 60);
  TNxGrid grid(&host);
  auto* column = grid.Columns().Add<TNxTextColumn>();
  column->SetWidth(30);
  column->Header().SetCaption(u"Up");
  column->Header().SetOrientation(hoVertical);
  // With a 40-pixel header, the turned caption gets the rectangle (0,2,30,38), inset 2 at the top
  // and bottom.
  grid.SetHeaderSize(40);
  TGridPainter painter(grid);
  platform::TRecordingCanvas canvas({0, 0, 200, 60});
  painter.Paint(canvas);
  EXPECT_TRUE(Has(canvas.Calls, "textup \"Up\" (0,2,30,38) 8824"));
  // A vertical caption is not also drawn as horizontal text.
  EXPECT_FALSE(Has(canvas.Calls, "text \"Up\""));
}

TEST(PaintStyles, VerticalGradientBlendsRowByRow) {
  platform::TRecordingCanvas canvas;
  // Four rows give one line each. Row i gets 255 × i / 4 truncated: 0, 63, 127 and 191, which are
  // $00, $3F, $7F and $BF. The last row never reaches the end colour.
  GradientFillVertical(canvas, {0, 0, 10, 4}, 0x000000, 0xFFFFFF);
  EXPECT_EQ(canvas.Calls, (Lines{"line (0,0) (10,0) $000000", "line (0,1) (10,1) $3F3F3F", "line (0,2) (10,2) $7F7F7F",
                                 "line (0,3) (10,3) $BFBFBF"}));
}

}  // namespace
}  // namespace yl
