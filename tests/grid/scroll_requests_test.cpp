// Scroll-bar requests, the pixel shifts they cause, the scroll events and the mouse wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridView.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using platform::TGridScrollBarKind;
using Lines = std::vector<std::string>;
// Short names for the two bar kinds that every request below targets.
constexpr auto kVert = TGridScrollBarKind::Vertical;
constexpr auto kHorz = TGridScrollBarKind::Horizontal;

// 40 rows of 16 under an 18-pixel header in a 248 × 148 client (8 rows fit: page 9, last position
// 32); three columns 50 + 150 + 150 = 350 wide, the first one fixed.
struct ScrollFixture {
  // The recording host logs each call the grid makes on its window as one text line in Calls,
  // which Scrolls filters; it also exposes the bars' state through Bar and runs timers through
  // FireTimer.
  platform::TRecordingGridHost Host;
  TNxGrid Grid{&Host};
  // Scroll events in the order they fired, written as "v N" or "h N" with the new position.
  Lines Events;

  // The steps run in this order: columns, fixed column and rows come first so that the two bar
  // updates size the bars from the final layout. The handlers are attached only after that, so
  // setting up fires no events. Calls is cleared last, so a test sees only the calls its own
  // requests make.
  ScrollFixture() {
    for (int width : {50, 150, 150}) Grid.Columns().Add<TNxTextColumn>()->SetWidth(width);
    Grid.SetFixedCols(1);
    Grid.AppendRows(40);
    // The page and the last position set here bound every clamped result in the tests: 40 rows
    // less 8 shown gives last position 32.
    Grid.UpdateVertScrollBar();
    Grid.UpdateHorzScrollBar();
    Grid.OnVerticalScroll = [this](TNxGridSender, int p) { Events.push_back("v " + std::to_string(p)); };
    Grid.OnHorizontalScroll = [this](TNxGridSender, int p) { Events.push_back("h " + std::to_string(p)); };
    Host.Calls.clear();
  }
  // Keeps only the calls that start with "scroll", since rfind at offset 0 is a prefix test. It
  // drops every other recorded call.
  Lines Scrolls() const {
    Lines out;
    for (const std::string& c : Host.Calls)
      if (c.rfind("scroll", 0) == 0) out.push_back(c);
    return out;
  }
};

// Each case builds a fresh fixture, steps down to Start and sends one code. Paging moves by the
// page of 9: 0 + 9 = 9 and 20 - 9 = 11. Results clamp to the range: 5 - 9 stops at 0, and 30 + 9 =
// 39 stops at the last position, 32.
TEST(ScrollRequests, VerticalCodesMoveByRowsAndFireTheEventTwice) {
  struct Case {
    int Start, Code, Position;
    TScrollKind Kind;
  } cases[] = {
      {0, scLineDown, 1, skLine},     {5, scLineUp, 4, skLine},      {0, scLineUp, 0, skLine},
      {0, scPageDown, 9, skPage},     {20, scPageUp, 11, skPage},    {5, scPageUp, 0, skPage},
      {20, scTop, 0, skTopBottom},    {0, scBottom, 32, skTopBottom}, {30, scPageDown, 32, skPage},
  };
  for (const Case& c : cases) {
    ScrollFixture f;
    // Start is reached through single line-down requests, so this relies on a line moving exactly
    // one row.
    for (int i = 0; i < c.Start; ++i) f.Grid.View().ScrollRequest(kVert, scLineDown);
    ASSERT_EQ(f.Grid.VertPosition(), c.Start);
    // The set-up steps fired events too; clearing leaves only the request under test.
    f.Events.clear();
    f.Grid.View().ScrollRequest(kVert, c.Code);
    EXPECT_EQ(f.Grid.VertPosition(), c.Position) << c.Start << " code " << c.Code;
    EXPECT_EQ(f.Grid.TopRow(), c.Position);
    EXPECT_EQ(f.Grid.View().LastScrollKind(kVert), c.Kind);
    // A request that moves fires OnVerticalScroll twice, both times with the new position.
    const Lines twice{"v " + std::to_string(c.Position), "v " + std::to_string(c.Position)};
    // The events are checked only when the position changed; line up from 0 moves nothing.
    if (c.Position != c.Start) EXPECT_EQ(f.Events, twice) << c.Start << " code " << c.Code;
  }
}

// Row 1 is hidden. Two line-downs from the top land on row 3, yet each shift is 16 pixels, one
// shown row, because a hidden row takes no pixels. The rectangle is the body band below the
// 18-pixel header, across the full client width.
TEST(ScrollRequests, ShiftsTheBodyBandByTheRowsPassed) {
  ScrollFixture f;
  f.Grid.SetRowVisible(1, false);
  f.Host.Calls.clear();
  f.Grid.View().ScrollRequest(kVert, scLineDown);
  f.Grid.View().ScrollRequest(kVert, scLineDown);  // passes row 1 (hidden) and row 2
  EXPECT_EQ(f.Grid.TopRow(), 3);
  EXPECT_EQ(f.Scrolls(), (Lines{"scroll 0,-16 (0,18,248,148)", "scroll 0,-16 (0,18,248,148)"}));
  f.Host.Calls.clear();
  // Scrolling back up shifts the band by a positive 16.
  f.Grid.View().ScrollRequest(kVert, scLineUp);
  EXPECT_EQ(f.Grid.TopRow(), 2);  // one shown row back; the hidden row 1 stays above
  EXPECT_EQ(f.Scrolls(), (Lines{"scroll 0,16 (0,18,248,148)"}));
}

// scEndScroll reports the current position once, makes no scroll call and resets the last kind to
// skNone.
TEST(ScrollRequests, EndOfScrollFiresOnceAndMovesNothing) {
  ScrollFixture f;
  f.Grid.View().ScrollRequest(kVert, scEndScroll);
  EXPECT_EQ(f.Events, (Lines{"v 0"}));
  EXPECT_TRUE(f.Scrolls().empty());
  EXPECT_EQ(f.Grid.View().LastScrollKind(kVert), skNone);
}

// scTrack takes its target from the position stored on the host's bar, not from a step size, so
// setting the bar to 7 is enough.
TEST(ScrollRequests, ThumbTrackReadsTheWindowBar) {
  ScrollFixture f;
  f.Host.Bar(kVert).Position = 7;
  f.Grid.View().ScrollRequest(kVert, scTrack);
  EXPECT_EQ(f.Grid.TopRow(), 7);
  EXPECT_EQ(f.Grid.View().LastScrollKind(kVert), skThumb);
}

TEST(ScrollRequests, HorizontalScrollingLeavesTheFixedColumnsInPlace) {
  ScrollFixture f;
  // Max 350, page 249: positions 0..102; line 5 pixels, page 239.
  f.Grid.View().ScrollRequest(kHorz, scLineDown);
  EXPECT_EQ(f.Grid.HorzPosition(), 5);
  // The scrolled rectangle starts at x 50, the width of the fixed column, which therefore stays in
  // place.
  EXPECT_EQ(f.Scrolls(), (Lines{"scroll -5,0 (50,0,248,148)"}));
  EXPECT_EQ(f.Events, (Lines{"h 5", "h 5"}));
  // Page down from 5 gives 5 + 239 = 244, which clamps to the last position, 102.
  f.Grid.View().ScrollRequest(kHorz, scPageDown);
  EXPECT_EQ(f.Grid.HorzPosition(), 102);
  EXPECT_EQ(f.Grid.CellRect(0, 0).Left, 0);
  // Column 1 starts at 50 in content coordinates and is shifted left by the 102-pixel position, so
  // it starts at -52.
  EXPECT_EQ(f.Grid.CellRect(1, 0).Left, 50 - 102);
  f.Grid.View().ScrollRequest(kHorz, scTop);
  EXPECT_EQ(f.Grid.HorzPosition(), 0);
}

// A negative wheel delta scrolls down. A line turn moves one row (0 to 1), a page turn moves the
// page of 9 (1 to 10), and +2 lines moves back two rows (10 to 8).
TEST(ScrollRequests, WheelScrollsRowsOrPagesAndSidewaysWhenNoRowsScroll) {
  ScrollFixture f;
  EXPECT_TRUE(f.Grid.View().WheelTurned(-1, false));
  EXPECT_EQ(f.Grid.TopRow(), 1);
  f.Grid.View().WheelTurned(-1, true);
  EXPECT_EQ(f.Grid.TopRow(), 10);
  f.Grid.View().WheelTurned(2, false);
  EXPECT_EQ(f.Grid.TopRow(), 8);

  ScrollFixture few;
  // With 2 rows everything fits, so once the bar is updated no rows can scroll and the wheel
  // scrolls sideways by the 5-pixel line.
  few.Grid.RemoveAllRows();
  few.Grid.AppendRows(2);
  few.Grid.UpdateVertScrollBar();
  few.Grid.View().WheelTurned(-1, false);
  EXPECT_EQ(few.Grid.HorzPosition(), 5);
  few.Grid.View().WheelTurned(1, false);
  EXPECT_EQ(few.Grid.HorzPosition(), 0);

  // With the wheel disabled, WheelTurned reports false and nothing moves.
  few.Grid.SetMouseWheelEnabled(false);
  EXPECT_FALSE(few.Grid.View().WheelTurned(-1, false));
  EXPECT_EQ(few.Grid.HorzPosition(), 0);
}

// RollStart fixes the origin at (100, 60) and starts timer 1 with a 1 ms interval. RollMove gives
// the direction from the vertical distance to that origin: 3 below rests, 6 above is -1 and 50
// below is +1.
TEST(ScrollRequests, RollingBelowTheOriginScrollsOneRowPerInterval) {
  ScrollFixture f;
  TNxGridView& view = f.Grid.View();
  ASSERT_TRUE(view.RollStart(100, 60));
  EXPECT_EQ(f.Host.Calls.back(), "timer start 1 1");
  EXPECT_EQ(view.RollMove(100, 63), 0);   // resting zone
  EXPECT_EQ(view.RollMove(100, 54), -1);  // more than 5 above
  EXPECT_EQ(view.RollMove(100, 110), 1);  // 50 below
  ASSERT_TRUE(f.Host.FireTimer(1));
  // The tick moved one row and set the next tick 100 - 50 ms away.
  EXPECT_EQ(f.Grid.TopRow(), 1);
  // The interval shrinks with distance: 100 - 50 = 50 ms for the second timer.
  EXPECT_NE(std::find(f.Host.Calls.begin(), f.Host.Calls.end(), "timer start 2 50"), f.Host.Calls.end());
  ASSERT_TRUE(f.Host.FireTimer(2));
  EXPECT_EQ(f.Grid.TopRow(), 2);
  // Each tick replaces the previous timer, so timer 1 no longer fires.
  EXPECT_FALSE(f.Host.FireTimer(1));
  view.RollEnd();
  EXPECT_FALSE(f.Grid.Rolling());
  // RollEnd stops rolling and removes the pending timer.
  EXPECT_FALSE(f.Host.FireTimer(2));
  f.Grid.SetRollEnabled(false);
  // With rolling disabled, RollStart refuses and returns false.
  EXPECT_FALSE(view.RollStart(0, 0));
}

}  // namespace
}  // namespace yl
