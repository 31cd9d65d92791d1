// Where a kept frame comes back on the monitors there are now.
#include "shell/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr FRAMELIMITS kLimits{300, 200, 1800, 1000, 1920, 1080};

TEST(Placement, SizeWithinTheLimitsAndPlaceOnAMonitor) {
  // Two monitors side by side; the desktop is the right one (the pointer was there).
  const std::vector<RECTL> two{{-1920, 0, 0, 1080}, {0, 0, 1920, 1080}};
  const std::vector<RECTL> one{{0, 0, 1920, 1080}};
  struct Case {
    const char *name;
    RECTL kept;  // as KeptFrameOf gives it for two
    BOOL fPosition;
    const std::vector<RECTL> *monitors;
    RECTL expected;
  } cases[] = {
      {"size alone: centred", {0, 0, 800, 600}, FALSE, &two, {560, 240, 1360, 840}},
      {"no monitors: centred", {100, 100, 900, 700}, TRUE, nullptr, {560, 240, 1360, 840}},
      {"too small and too large", {0, 0, 100, 5000}, FALSE, &two, {810, 40, 1110, 1040}},
      {"on the left monitor", {100, 200, 900, 800}, TRUE, &two, {-1820, 200, -1020, 800}},
      {"over the edge, most of it shown", {3400, 200, 4000, 800}, TRUE, &two, {1480, 200, 2080, 800}},
      {"less than half shown: onto its monitor", {3600, 200, 4200, 800}, TRUE, &two, {1320, 200, 1920, 800}},
      {"above every monitor: title bar back on", {500, 1500, 1100, 2100}, TRUE, &two, {-1420, 480, -820, 1080}},
      {"its monitor is gone: onto the one left", {2500, 200, 3300, 800}, TRUE, &one, {1120, 200, 1920, 800}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RECTL> none;
    const std::vector<RECTL> &monitors = c.monitors != nullptr ? *c.monitors : none;
    const RECTL r = PlaceKeptFrame(c.kept, SIZEL{1920, 1080}, c.fPosition, kLimits, monitors);
    EXPECT_EQ(r.xLeft, c.expected.xLeft);
    EXPECT_EQ(r.yBottom, c.expected.yBottom);
    EXPECT_EQ(r.xRight, c.expected.xRight);
    EXPECT_EQ(r.yTop, c.expected.yTop);
  }
}

// Kept relative to all monitors, a frame comes back to the same monitor when
// the program starts with the pointer on the other one.
TEST(Placement, AKeptPlaceDoesNotFollowTheStartingMonitor) {
  const std::vector<RECTL> fromRight{{-1920, 0, 0, 1080}, {0, 0, 1920, 1080}};
  const std::vector<RECTL> fromLeft{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  const RECTL onLeft{-1800, 100, -1000, 700};
  const RECTL kept = KeptFrameOf(onLeft, fromRight);
  const RECTL back = PlaceKeptFrame(kept, SIZEL{1920, 1080}, TRUE, kLimits, fromLeft);
  EXPECT_EQ(back.xLeft, 120);
  EXPECT_EQ(back.yBottom, 100);
  EXPECT_EQ(back.xRight, 920);
}

// On a desktop of another size (another scale, another monitor's usable
// area) the frame keeps its share of it.
TEST(Placement, AKeptSizeKeepsItsShareOfAnotherDesktop) {
  const FRAMELIMITS half{150, 100, 900, 500, 960, 540};
  const RECTL r = PlaceKeptFrame({0, 0, 800, 600}, SIZEL{1920, 1080}, FALSE, half, {});
  EXPECT_EQ(r.xRight - r.xLeft, 400);
  EXPECT_EQ(r.yTop - r.yBottom, 300);
}

}  // namespace
