// The scrollable control under the grid: requests turned into bar positions, the contents moved
// by the control's shift inside its scroll areas, the bars mirrored into the window, and the grid
// driving its scrolling through these bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridView.h"
#include "grid/ScrollControl.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using platform::TGridScrollBarKind;
using Lines = std::vector<std::string>;
constexpr auto kVert = TGridScrollBarKind::Vertical;
constexpr auto kHorz = TGridScrollBarKind::Horizontal;

// A control counting positions as pixels, its body band 20..100 moved by vertical scrolls.
class Pane : public TNxScrollControl {
public:
  using TNxScrollControl::TNxScrollControl;
  Lines Events;
  void UpdateScrollRects() override {
    TNxScrollControl::UpdateScrollRects();
    fVertScrollRect = {0, 20, 200, 100};
  }

protected:
  void Scrolled(TGridScrollBarKind kind, int position) override {
    Events.push_back((kind == kVert ? "v " : "h ") + std::to_string(position));
  }
};

TEST(ScrollControl, RequestsMoveTheBarAndScrollTheContentsByTheShift) {
  platform::TRecordingGridHost host(200, 120);
  Pane pane(&host);
  EXPECT_EQ(pane.HorzScrollBar().SmallChange(), 5);
  EXPECT_EQ(pane.HorzScrollBar().LargeChange(), 10);
  EXPECT_EQ(pane.VertScrollBar().SmallChange(), 1);
  EXPECT_EQ(pane.VertScrollBar().LargeChange(), 10);
  pane.VertScrollBar().SetPageSize(20);
  pane.VertScrollBar().SetMax(100);
  host.Calls.clear();

  struct Case {
    int Code, Position;
    int Kind;
    const char* Scroll;  // nullptr: nothing moves
  } cases[] = {
      {scLineDown, 1, skLine, "scroll 0,-1 (0,20,200,100)"},
      {scPageDown, 11, skPage, "scroll 0,-10 (0,20,200,100)"},
      {scBottom, 81, skTopBottom, "scroll 0,-70 (0,20,200,100)"},  // max - page + 1
      {scLineDown, 81, skLine, nullptr},
      {scTop, 0, skTopBottom, "scroll 0,81 (0,20,200,100)"},
      {scEndScroll, 0, skTopBottom, nullptr},
  };
  for (const Case& c : cases) {
    host.Calls.clear();
    pane.Events.clear();
    pane.ScrollMessage(kVert, c.Code);
    EXPECT_EQ(pane.VertScrollBar().Position(), c.Position) << c.Code;
    EXPECT_EQ(host.Bar(kVert).Position, c.Position);
    EXPECT_EQ(pane.VertScrollBar().LastScrollKind(), c.Kind);
    Lines scrolls;
    for (const std::string& call : host.Calls)
      if (call.rfind("scroll", 0) == 0) scrolls.push_back(call);
    EXPECT_EQ(scrolls, c.Scroll ? Lines{c.Scroll} : Lines{}) << c.Code;
    // The bar fires after moving and the request once more; an end of scroll only once.
    const std::string event = "v " + std::to_string(c.Position);
    EXPECT_EQ(pane.Events, c.Code == scEndScroll ? Lines{event} : (Lines{event, event})) << c.Code;
  }
}

TEST(ScrollControl, BarsLeftOutOfScrollBarsStayHidden) {
  platform::TRecordingGridHost host(200, 120);
  Pane pane(&host);
  pane.HorzScrollBar().SetPageSize(201);
  pane.HorzScrollBar().SetMax(500);
  EXPECT_TRUE(host.Shown(kHorz));
  pane.SetScrollBars({sbVertical});
  pane.HorzScrollBar().SetMax(600);
  EXPECT_FALSE(host.Shown(kHorz));
  // The bar still scrolls when asked to: only the window's bar is refused.
  pane.ScrollMessage(kHorz, scLineDown);
  EXPECT_EQ(pane.HorzScrollBar().Position(), 5);
  EXPECT_EQ(host.Calls.back(), "scroll -5,0 (0,0,200,120)");
}

// 40 rows of 16 under an 18-pixel header: the grid's bars are the models of its window bars.
struct GridFixture {
  platform::TRecordingGridHost Host;
  TNxGrid Grid{&Host};
  explicit GridFixture(int rows = 40, int height = 148) : Host(248, height) {
    for (int width : {50, 150, 150}) Grid.Columns().Add<TNxTextColumn>()->SetWidth(width);
    Grid.AppendRows(rows);
    Grid.UpdateVertScrollBar();
    Grid.UpdateHorzScrollBar();
  }
};

TEST(ScrollControl, TheGridScrollsThroughItsBarModels) {
  GridFixture f;
  const TNxScrollBar& v = f.Grid.VertScrollBar();
  EXPECT_EQ(v.Max(), 40);
  EXPECT_EQ(v.PageSize(), 9);
  EXPECT_EQ(v.LargeChange(), 9);
  EXPECT_EQ(f.Grid.HorzScrollBar().LargeChange(), 249 - 10);
  // A line down posted by the bar model goes through the grid's request handling.
  f.Grid.VertScrollBar().LineDown();
  EXPECT_EQ(f.Grid.TopRow(), 1);
  EXPECT_EQ(f.Host.Bar(kVert).Position, 1);
  f.Grid.VertScrollBar().SetPosition(5);
  EXPECT_EQ(f.Grid.TopRow(), 5);
  EXPECT_EQ(f.Host.Bar(kVert), (platform::TGridScrollInfo{0, 40, 9, 5}));

  f.Grid.SetScrollBars({sbHorizontal});
  EXPECT_FALSE(f.Host.Shown(kVert));
  f.Grid.SetScrollBars({sbHorizontal, sbVertical});
  EXPECT_TRUE(f.Host.Shown(kVert));
  f.Grid.SetHideScrollBar(false);
  f.Grid.RemoveAllRows();
  EXPECT_TRUE(f.Host.Shown(kVert)) << "without auto-hide the empty bar stays";
}

TEST(ScrollControl, ASmallViewReachesItsLastRowsThroughTheBar) {
  // Three rows fit: a page of 4 rows, so the last position is 37 (a page raised to 10 would stop
  // at 31 and leave the last rows out of reach).
  GridFixture f(40, 18 + 3 * 16 + 10);
  EXPECT_EQ(f.Grid.VertScrollBar().PageSize(), 4);
  f.Grid.View().ScrollRequest(kVert, scBottom);
  EXPECT_EQ(f.Grid.TopRow(), 37);
  EXPECT_EQ(f.Grid.LastFullyVisibleRow(), 39);
}

}  // namespace
}  // namespace yl

namespace yl {
namespace {

Lines Invalidations(const platform::TRecordingGridHost& host) {
  Lines out;
  for (const std::string& call : host.Calls)
    if (call.rfind("invalidate", 0) == 0) out.push_back(call);
  return out;
}

TEST(SizeChanges, RepaintOnlyTheBandsThatFollowTheEdges) {
  GridFixture f;
  f.Grid.SetOptions({goHeader, goFooter, goIndicator});
  // Taller by 20: the footer moves from 126 to 146 (18 + 4 high); the indicator beside it and
  // the band the old footer covered are repainted too.
  f.Host.Calls.clear();
  f.Host.Client = {0, 0, 248, 168};
  f.Grid.View().ClientResized(248, 148);
  EXPECT_EQ(Invalidations(f.Host), (Lines{"invalidate (12,146,362,168)", "invalidate (0,146,12,168)",
                                          "invalidate (0,126,248,146)"}));
  EXPECT_EQ(f.Host.Bar(kVert).Page, 9);  // (168 - 18 - 22) / 16 = 8 rows fit

  // Wider: only the uncovered strip at the right, or everything once scrolled sideways.
  f.Host.Calls.clear();
  f.Host.Client = {0, 0, 300, 168};
  f.Grid.View().ClientResized(248, 168);
  EXPECT_EQ(Invalidations(f.Host), (Lines{"invalidate (248,0,300,168)"}));
  EXPECT_EQ(f.Host.Bar(kHorz), (platform::TGridScrollInfo{0, 362, 301, 0}));
  f.Grid.View().ScrollRequest(kHorz, scLineDown);
  f.Host.Calls.clear();
  f.Host.Client = {0, 0, 320, 168};
  f.Grid.View().ClientResized(300, 168);
  EXPECT_EQ(Invalidations(f.Host), (Lines{"invalidate all"}));

  // Narrower without a footer: nothing is uncovered.
  f.Grid.SetOptions({goHeader});
  f.Grid.View().ScrollRequest(kHorz, scTop);
  f.Host.Calls.clear();
  f.Host.Client = {0, 0, 200, 168};
  f.Grid.View().ClientResized(320, 168);
  EXPECT_TRUE(Invalidations(f.Host).empty());
}

TEST(SizeChanges, AutoSizingColumnsRefitTheNewWidth) {
  platform::TRecordingGridHost host(248, 148);
  TNxGrid grid(&host);
  grid.Columns().Add<TNxTextColumn>()->SetWidth(48);
  TNxCustomColumn* stretch = grid.Columns().Add<TNxTextColumn>();
  stretch->SetOptions(stretch->Options().With(coAutoSize));
  ASSERT_EQ(stretch->Width(), 200);
  host.Client = {0, 0, 400, 148};
  grid.View().ClientResized(248, 148);
  EXPECT_EQ(stretch->Width(), 352);
  EXPECT_EQ(host.Bar(kHorz).Max, 400);
  EXPECT_FALSE(host.Shown(kHorz));

  // An empty grid with a caption repaints the body, where the caption is centred.
  grid.SetCaption(u"Nothing found");
  host.Calls.clear();
  host.Client = {0, 0, 300, 148};
  grid.View().ClientResized(400, 148);
  EXPECT_EQ(Invalidations(host).back(), "invalidate (0,18,300,148)");
}

}  // namespace
}  // namespace yl

namespace yl {
namespace {

// Something else that paints the window for a while.
class OtherClient : public platform::TGridPaintClient {
public:
  void PaintGrid(platform::TCanvas&, const platform::TGridRect&) override {}
  void ScrollRequest(TGridScrollBarKind, int) override {}
  bool WheelTurned(int, bool) override { return false; }
  void FocusChanged(bool) override {}
  bool CellAtPoint(int, int, int&, int&) override { return false; }
};

TEST(GridWindow, AReplacedPaintClientIsTakenBackBySettingTheHostAgainAndKeptAtDestruction) {
  platform::TRecordingGridHost host;
  OtherClient other;
  {
    TNxGrid grid(&host);
    EXPECT_EQ(host.PaintClient(), &grid.View());
    host.SetPaintClient(&other);
    grid.SetHost(&host);
    EXPECT_EQ(host.PaintClient(), &grid.View());
    host.SetPaintClient(&other);
  }
  // The grid went away without clearing a client that is not its own.
  EXPECT_EQ(host.PaintClient(), &other);
  {
    TNxGrid grid(&host);
  }
  EXPECT_EQ(host.PaintClient(), nullptr);
}

}  // namespace
}  // namespace yl
