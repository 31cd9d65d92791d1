// The desktop on the host's screen: lower-left pels to top-left host pixels
// and back, with the host's scale; and where the scale comes from.
#include "display/host_mapping.h"
#include "display/sdl/host_screen.h"

#include <gtest/gtest.h>

namespace {

using pm::HostMapping;
using pm::HostRect;

TEST(HostMapping, WindowsMapBothWaysOnAnAreaBelowAPanel) {
  // A 1920 x 1080 monitor with a 48-pixel panel at the top.
  const HostRect area{0, 48, 1920, 1032};
  for (int scale : {1, 2, 3}) {
    const SIZEL desktop{area.w / scale, area.h / scale};
    HostMapping map(area, desktop, scale);
    // The window at the desktop's lower left has its host top left this far down.
    const HostRect r = map.ToHost(0, 0, 100, 50);
    EXPECT_EQ(r, (HostRect{0, 48 + int(desktop.cy - 50) * scale, 100 * scale, 50 * scale})) << scale;
    const POINTL back = map.WindowOrigin(r.x, r.y, 50);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    // Within a window, a host pixel names the pel that contains it; the top row is cy - 1.
    const POINTL top = map.LocalToDesktop(10, 20, 50, scale - 1, 0);
    EXPECT_EQ(top.x, 10);
    EXPECT_EQ(top.y, 20 + 49);
    const POINTL bottomRight = map.LocalToDesktop(10, 20, 50, 100 * scale - 1, 50 * scale - 1);
    EXPECT_EQ(bottomRight.x, 10 + 99);
    EXPECT_EQ(bottomRight.y, 20);
  }
}

TEST(HostMapping, ASmallerDesktopIsCentredAndNegativePixelsRoundDown) {
  HostMapping map(HostRect{0, 0, 1280, 1024}, SIZEL{1024, 768}, 1);
  EXPECT_EQ(map.ToHost(0, 0, 1024, 768), (HostRect{128, 128, 1024, 768}));
  HostMapping twice(HostRect{0, 0, 100, 100}, SIZEL{50, 50}, 2);
  EXPECT_EQ(twice.ToPels(-1), -1);
  EXPECT_EQ(twice.ToPels(-2), -1);
  EXPECT_EQ(twice.ToPels(-3), -2);
  EXPECT_EQ(twice.ToPels(3), 1);
  // A window dragged partly above the screen's top.
  EXPECT_EQ(twice.WindowOrigin(-3, -3, 10).x, -2);
  EXPECT_EQ(twice.WindowOrigin(-3, -3, 10).y, 50 + 2 - 10);
}

TEST(HostScale, SettingsAndHostHints) {
  EXPECT_EQ(pm::ParseScale("2"), 2);
  EXPECT_EQ(pm::ParseScale("8"), 8);
  for (const char *bad : {"0", "9", "1.5", "", "two", "-1", "2x"}) EXPECT_EQ(pm::ParseScale(bad), 0) << bad;
  struct Case {
    const char *text;
    bool dpi;
    int scale;
  };
  const Case cases[] = {
      {"2", false, 2},   {"1.5", false, 1}, {"0.5", false, 1}, {"2.75", false, 2}, {"96", true, 1},
      {"191", true, 1},  {"192", true, 2},  {"288", true, 3},  {"120", true, 1},   {"72", true, 1},
      {"", false, 0},    {"x", true, 0},    {"0", false, 0},   {"-2", false, 0},   {"1e9", false, 8},
  };
  for (const Case &c : cases) EXPECT_EQ(pm::HostScaleFrom(c.text, c.dpi), c.scale) << c.text;
}

}  // namespace
