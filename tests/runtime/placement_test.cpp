// Placement on the screen as pure arithmetic: the monitor that shows a rectangle, and a window
// put beside a control, flipped to the control's other side and kept inside the work area.
#include "runtime/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

// One 1280 x 1024 monitor with a 30-pixel panel at the bottom.
const std::vector<Monitor> kOne = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}}};
// Two side by side: 1280 x 1024 and, right of it, 1024 x 768 (top aligned); one work area for
// the whole screen, as _NET_WORKAREA gives it.
const std::vector<Monitor> kTwo = {{{0, 0, 1280, 1024}, {0, 0, 2304, 1024}},
                                   {{1280, 0, 1024, 768}, {0, 0, 2304, 1024}}};

struct PlaceCase {
  const char* name;
  std::vector<Monitor> monitors;
  PxRect want;     // where the tip's own rules put it
  PxRect control;  // the control it explains
  std::vector<PxRect> others;
  PxRect placed;
};

const PlaceCase kPlaceCases[] = {
    {"RoomAboveLeftKeepsIt",
     kOne,
     {100, 100, 300, 200},
     {500, 400, 100, 20},
     {},
     {100, 100, 300, 200}},
    // Control near the top left: no room above or left, the tip goes below and right of it.
    {"OffTopAndLeftGoesBelowRight",
     kOne,
     {-290, -190, 300, 200},
     {10, 10, 100, 20},
     {},
     {113, 33, 300, 200}},
    // Off the right where the left of the control has no room: right of the control.
    {"OffRightWithoutRoomLeftGoesRight",
     kOne,
     {1100, 400, 300, 200},
     {100, 50, 60, 20},
     {},
     {163, 400, 300, 200}},
    // Off the bottom: above the control instead.
    {"OffBottomGoesAbove",
     kOne,
     {600, 900, 300, 200},
     {500, 950, 100, 20},
     {},
     {600, 747, 300, 200}},
    // Off the right: left of the control.
    {"OffRightGoesLeft",
     kOne,
     {1100, 100, 300, 200},
     {1200, 400, 60, 20},
     {},
     {897, 100, 300, 200}},
    // The panel counts: a tip that fits on the monitor but reaches into the panel goes above.
    {"ThePanelIsLeftFree",
     kOne,
     {600, 830, 300, 180},
     {500, 700, 100, 20},
     {},
     {600, 517, 300, 180}},
    // Bigger than the monitor: its top left corner at the work area's.
    {"LargerThanTheMonitor",
     kOne,
     {200, 200, 1500, 1200},
     {500, 500, 10, 10},
     {},
     {0, 0, 1500, 1200}},
    // A control on no monitor: the tip goes on the nearest one, wholly.
    {"ControlOffEveryMonitor",
     kOne,
     {5000, 5000, 300, 200},
     {5300, 5300, 50, 20},
     {},
     {980, 794, 300, 200}},
    // On the second monitor, the tip stays on it and not across the seam.
    {"SecondMonitorKeepsTheTipOnIt",
     kTwo,
     {1190, 100, 300, 200},
     {1300, 320, 80, 20},
     {},
     {1383, 100, 300, 200}},
    // The second monitor is shorter than the work area: its own bottom counts.
    {"SecondMonitorBottom",
     kTwo,
     {1500, 650, 300, 200},
     {1600, 600, 80, 20},
     {},
     {1500, 397, 300, 200}},
    // A clamp that would cover the control: the first free side wins (below).
    {"NeverCoversTheControl",
     kOne,
     {490, 390, 300, 200},
     {500, 400, 100, 20},
     {},
     {490, 423, 300, 200}},
    // Another tip exactly there: this one steps aside.
    {"NotExactlyOverAnotherTip",
     kOne,
     {100, 100, 300, 200},
     {500, 400, 100, 20},
     {{100, 100, 0, 0}},
     {116, 116, 300, 200}},
    // Another tip there, and no room to step down: it steps up instead.
    {"StepsUpWhereDownIsTaken",
     kOne,
     {980, 794, 300, 200},
     {100, 100, 50, 20},
     {{980, 794, 0, 0}},
     {964, 778, 300, 200}},
};

class PlaceBesideTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceBesideTest, PutsTheWindowWhereItIsWhollyOnTheMonitorShowingTheControl) {
  const PlaceCase& c = GetParam();
  const PxRect got = PlaceBeside(c.want, c.control, c.monitors, c.others);
  EXPECT_EQ(got.x, c.placed.x);
  EXPECT_EQ(got.y, c.placed.y);
  EXPECT_EQ(got.w, c.want.w);
  EXPECT_EQ(got.h, c.want.h);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceBesideTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MonitorShowingTest, MostOfTheRectangleElseTheNearest) {
  EXPECT_EQ(MonitorShowing(kTwo, {1270, 10, 40, 10}).area.x, 1280);  // 30 of 40 pixels
  EXPECT_EQ(MonitorShowing(kTwo, {1250, 10, 40, 10}).area.x, 0);
  EXPECT_EQ(MonitorShowing(kTwo, {3000, 100, 10, 10}).area.x, 1280);  // right of both
  EXPECT_EQ(MonitorShowing(kTwo, {-500, 100, 10, 10}).area.x, 0);
}

TEST(WorkAreaTest, ThePartOnTheMonitorOrTheWholeMonitor) {
  EXPECT_EQ(WorkArea(kTwo[1]), (PxRect{1280, 0, 1024, 768}));
  EXPECT_EQ(WorkArea(kOne[0]), (PxRect{0, 0, 1280, 994}));
  EXPECT_EQ(WorkArea({{0, 0, 800, 600}, {900, 0, 100, 100}}), (PxRect{0, 0, 800, 600}));
}

TEST(ClampIntoTest, MovesIntoTheAreaOrToItsCorner) {
  const PxRect area{100, 50, 400, 300};
  EXPECT_EQ(ClampInto({0, 0, 50, 50}, area), (PxRect{100, 50, 50, 50}));
  EXPECT_EQ(ClampInto({480, 330, 50, 50}, area), (PxRect{450, 300, 50, 50}));
  EXPECT_EQ(ClampInto({480, 330, 500, 50}, area), (PxRect{100, 300, 500, 50}));
}

}  // namespace
}  // namespace rt
