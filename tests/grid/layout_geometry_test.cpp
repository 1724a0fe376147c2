// Where the grid's parts lie per option set, rows and cells in pixels, the hit tests of the body
// and the scroll-bar ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridView.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using platform::TGridRect;

// Three text columns 50 + 60 + 70 = 180 wide in a window whose client is w × h.
struct LayoutFixture {
  // Host is listed before Grid, so its constructor has run with the client size before the grid
  // receives it.
  platform::TRecordingGridHost Host;
  TNxGrid Grid{&Host};

  // A 248 × 148 client with five rows unless a test passes other values.
  explicit LayoutFixture(int rows = 5, int w = 248, int h = 148) : Host(w, h) {
    // Column 1 therefore spans x 50 to 110 when no indicator precedes the columns.
    for (int width : {50, 60, 70}) Grid.Columns().Add<TNxTextColumn>()->SetWidth(width);
    Grid.AppendRows(rows);
  }
};

// Worked example, "program": the body starts at 18 with rows 16 high, so row 2 of column 1 is y 50
// to 66. In "everything" the indicator shifts x by 12 and rows are 17 apart from 41, so row 2 is y
// 75 to 91.
TEST(LayoutGeometry, AreasPerOptionSet) {
  struct Case {
    const char* Name;
    TGridOptions Options;
    bool ThreeD;
    TGridRect Header, Input, Body, Footer, Row0, Cell1Of2;
  } cases[] = {
      {"program", {goHeader}, false,
       {0, 0, 180, 18}, {0, 18, 180, 40}, {0, 18, 180, 148}, {0, 126, 180, 148},
       {0, 18, 180, 34}, {50, 50, 110, 66}},
      {"everything", {goHeader, goIndicator, goInput, goFooter, goGrid}, false,
       {12, 0, 192, 18}, {12, 18, 192, 41}, {12, 41, 192, 125}, {12, 125, 192, 148},
       {0, 41, 192, 58}, {62, 75, 122, 91}},
      {"3D lines, no header", {goGrid}, true,
       {0, 0, 180, 18}, {0, 0, 180, 23}, {0, 0, 180, 148}, {0, 125, 180, 148},
       {0, 1, 180, 18}, {50, 37, 110, 53}},
  };
  for (const Case& c : cases) {
    LayoutFixture f;
    f.Grid.SetOptions(c.Options);
    if (c.ThreeD) f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(ao3DGridLines));
    EXPECT_EQ(f.Grid.HeaderRect(), c.Header) << c.Name;
    EXPECT_EQ(f.Grid.InputRect(), c.Input) << c.Name;
    EXPECT_EQ(f.Grid.BodyRect(), c.Body) << c.Name;
    EXPECT_EQ(f.Grid.FooterRect(), c.Footer) << c.Name;
    // The indicator rectangle is the same in every case, including those without goIndicator.
    EXPECT_EQ(f.Grid.IndicatorRect(), (TGridRect{0, 0, 12, 148})) << c.Name;
    EXPECT_EQ(f.Grid.RowRect(0), c.Row0) << c.Name;
    EXPECT_EQ(f.Grid.CellRect(1, 2), c.Cell1Of2) << c.Name;
  }
}

TEST(LayoutGeometry, LineMetricsPerStyle) {
  struct Case {
    TGridLinesStyle Style;
    bool ThreeD;
    int M0, M1, M2, M3;
  } cases[] = {
      {lsNormal, false, 0, 0, 1, 1},         {lsNormal, true, 1, 1, 1, 1},
      {lsHorizontalOnly, true, 0, 1, 0, 1},  {lsActiveHorzOnly, false, 0, 0, 0, 1},
      {lsVerticalOnly, true, 1, 0, 1, 0},    {lsFramed, false, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    LayoutFixture f;
    f.Grid.SetOptions({goHeader, goGrid});
    f.Grid.SetGridLinesStyle(c.Style);
    if (c.ThreeD) f.Grid.SetAppearanceOptions(f.Grid.AppearanceOptions().With(ao3DGridLines));
    // RowGap is expected to equal Horizontal3D plus HorizontalLine in every style.
    const auto& m = f.Grid.LineMetrics();
    EXPECT_EQ((std::vector<int>{m.Vertical3D, m.Horizontal3D, m.VerticalLine, m.HorizontalLine, m.RowGap}),
              (std::vector<int>{c.M0, c.M1, c.M2, c.M3, c.M1 + c.M3}))
        << int(c.Style) << " 3D " << c.ThreeD;
  }
  LayoutFixture plain;
  plain.Grid.SetAppearanceOptions(plain.Grid.AppearanceOptions().With(ao3DGridLines));
  EXPECT_EQ(plain.Grid.LineMetrics().RowGap, 0);  // no goGrid: no lines at all
}

TEST(LayoutGeometry, RowAtPointAndResizeZone) {
  LayoutFixture f(3);
  f.Grid.SetOptions({goHeader, goIndicator, goGrid});  // rows 17 apart from 18: 18, 35, 52
  f.Grid.SetRowVisible(1, false);                       // shown rows: 0 at 18, 2 at 35
  TNxGridView& view = f.Grid.View();
  struct Case {
    int X, Y, Row;
  } rows[] = {{20, 18, 0}, {20, 34, 0}, {20, 35, 2}, {20, 51, 2}, {20, 53, -1}, {20, 10, -1}, {0, 40, 2}, {200, 20, -1}};
  for (const Case& c : rows) EXPECT_EQ(view.RowAtPoint(c.X, c.Y), c.Row) << c.X << "," << c.Y;
  // Lower edges: row 0 ends at 18 + 16 + 1 = 35, row 2 at 52; the zone is bottom-3 < y < bottom+1.
  struct Zone {
    int X, Y, Row;
  } zones[] = {{5, 32, -1}, {5, 33, 0}, {5, 35, 0}, {5, 36, -1}, {5, 50, 2}, {13, 34, -1}, {12, 34, 0}};
  for (const Zone& z : zones) EXPECT_EQ(view.RowResizeZone(z.X, z.Y), z.Row) << z.X << "," << z.Y;
  int column = -1, row = -1;
  // x 65 lies in column 1 (62 to 122) and y 36 in row 2, because row 1 is hidden.
  ASSERT_TRUE(view.CellAtPoint(12 + 50 + 3, 36, column, row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
  // The same y in the indicator strip is no cell.
  EXPECT_FALSE(view.CellAtPoint(5, 36, column, row));  // the indicator strip
}

TEST(LayoutGeometry, VerticalRangeCountsShownRows) {
  // 30 rows of 16 in a body 300 high: 18 fit, max 30, page 19, the last reachable position 12.
  LayoutFixture f(30, 248, 300);
  f.Grid.SetOptions({});
  f.Grid.UpdateVertScrollBar();
  EXPECT_EQ(f.Grid.RowsThatFit(), 18);
  const auto& v = f.Host.Bar(platform::TGridScrollBarKind::Vertical);
  EXPECT_EQ(v.Max, 30);
  EXPECT_EQ(v.Page, 19);
  EXPECT_TRUE(f.Host.Shown(platform::TGridScrollBarKind::Vertical));
  f.Grid.View().ScrollRequest(platform::TGridScrollBarKind::Vertical, scBottom);
  // The last position is 30 rows minus the 18 that fit, which is 12.
  EXPECT_EQ(f.Grid.VertPosition(), 12);
  EXPECT_EQ(f.Grid.TopRow(), 12);
  // With TopRow 12 and 18 rows fitting, rows 12 to 29 are fully shown.
  EXPECT_EQ(f.Grid.LastFullyVisibleRow(), 29);

  LayoutFixture one(1);
  // One row fits easily: the range collapses to 0 and the bar is hidden.
  one.Grid.UpdateVertScrollBar();
  EXPECT_EQ(one.Host.Bar(platform::TGridScrollBarKind::Vertical).Max, 0);
  EXPECT_FALSE(one.Host.Shown(platform::TGridScrollBarKind::Vertical));
}

TEST(LayoutGeometry, ProgramGridNeedsNoHorizontalBarWhileItsColumnsFit) {
  for (int clientWidth : {662, 643, 600}) {
    platform::TRecordingGridHost host(clientWidth, 337);
    TNxGrid grid(&host);
    // The widths add up to 27+29+105+269+53+80+80 = 643.
    for (int width : {27, 29, 105, 269, 53, 80, 80}) grid.Columns().Add<TNxTextColumn>()->SetWidth(width);
    grid.UpdateHorzScrollBar();
    // The bar is shown only when the client is narrower than the 643 pixels of columns; at exactly
    // 643 it is not.
    EXPECT_EQ(host.Shown(platform::TGridScrollBarKind::Horizontal), clientWidth < 643) << clientWidth;
    // The range is the total column width whether or not the bar is shown.
    EXPECT_EQ(host.Bar(platform::TGridScrollBarKind::Horizontal).Max, 643);
  }
}

}  // namespace
}  // namespace yl
