// The scroll-bar model: range and page rules, position changes and who hears of them, and the
// requests the bar posts to its owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/GridScrollBar.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace yl {
namespace {

using Lines = std::vector<std::string>;

// Owner writes each shift and request the bar sends it as a text line, so the tests can compare
// the exact order of callbacks.
struct Owner : TNxScrollBarOwner {
  Lines Calls;
  void ScrollBarShift(TNxCustomScrollBar&, int from, int to) override {
    Calls.push_back("shift " + std::to_string(from) + "->" + std::to_string(to));
  }
  void ScrollBarRequest(TNxCustomScrollBar&, int code) override { Calls.push_back("request " + std::to_string(code)); }
};

TEST(ScrollBarModel, RangeAndPageRules) {
  Owner owner;
  TNxCustomScrollBar bar(platform::TGridScrollBarKind::Vertical, &owner);
  bar.SetPageSize(3);
  // A page of 3 reads back as 10, so small pages are raised to 10.
  EXPECT_EQ(bar.PageSize(), 10);
  bar.SetMax(-5);
  EXPECT_EQ(bar.Max(), 0);
  EXPECT_FALSE(bar.Visible());  // auto-hide: everything fits
  bar.SetMax(40);
  EXPECT_TRUE(bar.Visible());
  bar.SetPosition(35);
  bar.SetMax(20);
  // Lowering max to 20 pulls position 35 down to the new max.
  EXPECT_EQ(bar.Position(), 20);
  bar.SetAutoHide(false);
  bar.SetMax(5);
  // With auto-hide off, the bar stays visible even though max 5 fits inside the page.
  EXPECT_TRUE(bar.Visible());
}

TEST(ScrollBarModel, PositionShiftsTheOwnerUnlessHeldOrManual) {
  Owner owner;
  TNxCustomScrollBar bar(platform::TGridScrollBarKind::Vertical, &owner);
  int events = 0;
  bar.OnScroll = [&](TNxCustomScrollBar*, int) { ++events; };
  bar.SetPageSize(10);
  bar.SetMax(40);
  bar.SetPosition(50);
  bar.Last();
  bar.MoveBy(-100);
  // Trace: 50 is clamped to max 40, Last goes to 40 - 10 + 1 = 31, and MoveBy(-100) stops at 0.
  EXPECT_EQ(owner.Calls, (Lines{"shift 0->40", "shift 40->31", "shift 31->0"}));
  EXPECT_EQ(events, 3);
  EXPECT_TRUE(bar.AtStart());
  bar.BeginUpdate();
  // Between BeginUpdate and EndUpdate the move to 5 sends neither a shift nor an event.
  bar.SetPosition(5);
  bar.EndUpdate();
  bar.SetManualScroll(true);
  bar.SetPosition(7);
  EXPECT_EQ(owner.Calls.size(), 3u);
  EXPECT_EQ(bar.Position(), 7);
  EXPECT_EQ(bar.OldPosition(), 5);
  EXPECT_EQ(events, 4);  // held updates fire nothing; manual scrolling still reports
  bar.SetPosition(31);
  // Position 31 is max 40 minus page 10 plus 1, which counts as the end.
  EXPECT_TRUE(bar.AtEnd());
}

TEST(ScrollBarModel, RequestsPostedToTheOwner) {
  Owner owner;
  TNxCustomScrollBar bar(platform::TGridScrollBarKind::Horizontal, &owner);
  bar.LineDown();
  EXPECT_TRUE(owner.Calls.empty());  // max 0: nothing to scroll
  bar.SetMax(100);
  bar.LineUp();  // at 0: no line up
  bar.LineDown();
  bar.PageUp();
  bar.PageDown();
  // Requests do not move the bar, because Owner only records them, so the position stays 0.
  EXPECT_EQ(owner.Calls, (Lines{"request 1", "request 2", "request 3"}));
  bar.SetPosition(3);
  owner.Calls.clear();
  bar.LineUp();
  // Line up is posted as code 0 once the position is above 0.
  EXPECT_EQ(owner.Calls, (Lines{"request 0"}));
}

TEST(ScrollBarModel, TheWindowBarMirrorsTheModel) {
  platform::TRecordingGridHost host;
  Owner owner;
  TNxScrollBar bar(platform::TGridScrollBarKind::Vertical, &owner, &host);
  bar.SetPageSize(12);
  bar.SetMax(30);
  bar.SetPosition(4);
  // The host holds min 0, max 30, page 12 and position 4.
  EXPECT_EQ(host.Bar(platform::TGridScrollBarKind::Vertical), (platform::TGridScrollInfo{0, 30, 12, 4}));
  EXPECT_TRUE(host.Shown(platform::TGridScrollBarKind::Vertical));
  bar.Allowed = false;
  bar.SetMax(31);
  // With Allowed false, the next update hides the window's bar even though max 31 exceeds the
  // page.
  EXPECT_FALSE(host.Shown(platform::TGridScrollBarKind::Vertical));
}

}  // namespace
}  // namespace yl
