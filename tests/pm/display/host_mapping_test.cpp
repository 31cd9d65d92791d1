// The desktop on the host's screen: lower-left pels to top-left host pixels
// and back, in the host's units; and where the scale comes from.
#include "base/screen.h"
#include "display/host_mapping.h"
#include "display/sdl/host_screen.h"
#include "display/wayland/wayland_host.h"

#include <gtest/gtest.h>

namespace {

using pm::HostMapping;
using pm::HostRect;

TEST(HostMapping, WindowsMapBothWaysOnAnAreaBelowAPanel) {
  // A 1920 x 1080 monitor with a 48-pixel panel at the top; a pel a pixel.
  const HostRect area{0, 48, 1920, 1032};
  const SIZEL desktop{area.w, area.h};
  HostMapping map(area, desktop);
  // The window at the desktop's lower left has its host top left this far down.
  const HostRect r = map.ToHost(0, 0, 100, 50);
  EXPECT_EQ(r, (HostRect{0, 48 + int(desktop.cy - 50), 100, 50}));
  const POINTL back = map.WindowOrigin(r.x, r.y, 50);
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
  // Within a window the top row is cy - 1.
  const POINTL top = map.LocalToDesktop(10, 20, 50, 0, 0);
  EXPECT_EQ(top.x, 10);
  EXPECT_EQ(top.y, 20 + 49);
  const POINTL bottomRight = map.LocalToDesktop(10, 20, 50, 99, 49);
  EXPECT_EQ(bottomRight.x, 10 + 99);
  EXPECT_EQ(bottomRight.y, 20);
  // A window dragged partly above the screen's top.
  EXPECT_EQ(map.WindowOrigin(-3, 45, 10).x, -3);
  EXPECT_EQ(map.WindowOrigin(-3, 45, 10).y, desktop.cy + 3 - 10);
}

TEST(HostMapping, ASmallerDesktopIsCentred) {
  HostMapping map(HostRect{0, 0, 1280, 1024}, SIZEL{1024, 768});
  EXPECT_EQ(map.ToHost(0, 0, 1024, 768), (HostRect{128, 128, 1024, 768}));
}

// Under Wayland the host counts in logical units of the output's scale: a
// pel is 1 / B units on an output of scale B.
TEST(HostMapping, LogicalUnitsOfAnOutputScale) {
  struct Case {
    int unitPixels;
    LONG pels;
    int units;      // a size of that many pels
    LONG backPels;  // that many units as pels
  };
  const Case cases[] = {
      {2, 101, 51, 102},  // half a unit a pel: sizes cover every pel
      {3, 10, 4, 12},
      {1, 10, 10, 10},  // as under X
  };
  for (const Case &c : cases) {
    HostMapping map(HostRect{0, 0, 0, 0}, SIZEL{640, 512}, c.unitPixels);
    EXPECT_EQ(map.SizeToUnits(c.pels), c.units) << c.unitPixels;
    EXPECT_EQ(map.ToPels(c.units), c.backPels) << c.unitPixels;
  }
  // A click at logical unit (7, 0) of a window at the desktop's lower left lands on its pel.
  HostMapping half(HostRect{0, 0, 640, 512}, SIZEL{1280, 1024}, 2);
  EXPECT_EQ(half.LocalToDesktop(0, 0, 100, 7, 0).x, 14);
  EXPECT_EQ(half.LocalToDesktop(0, 0, 100, 7, 0).y, 99);
  EXPECT_EQ(half.ToHost(0, 0, 1280, 1024), (HostRect{0, 0, 640, 512}));
  // Places round down, also to the left of and above the desktop.
  EXPECT_EQ(half.ToHost(-3, 1024, 1, 1).x, -2);
  EXPECT_EQ(half.ToHost(-3, 1024, 1, 1).y, -1);
}

// An output's logical area: its mode divided by its scale, turned where the
// output is turned a quarter.
TEST(WaylandOutput, LogicalAreaFollowsScaleAndTransform) {
  struct Case {
    int w, h, scale, transform;
    HostRect area;
  };
  const Case cases[] = {
      {1920, 1080, 1, 0, {10, 20, 1920, 1080}}, {2560, 1600, 2, 0, {10, 20, 1280, 800}},
      {1920, 1080, 1, 1, {10, 20, 1080, 1920}}, {2560, 1600, 2, 3, {10, 20, 800, 1280}},
      {1920, 1080, 1, 2, {10, 20, 1920, 1080}}, {1920, 1080, 1, 5, {10, 20, 1080, 1920}},
      {1920, 1080, 0, 0, {10, 20, 1920, 1080}},  // a scale never announced counts as 1
  };
  for (const Case &c : cases)
    EXPECT_EQ(pm::WaylandLogicalArea(10, 20, c.w, c.h, c.scale, c.transform), c.area) << c.scale << " " << c.transform;
}

// The host SDL 2 draws on: X first where both are there, a listed driver's
// host only where it answers, a dead DISPLAY passed over.
TEST(SdlHost, ChosenAsSdlChoosesIt) {
  struct Case {
    const char *driver;
    bool xNamed, xUp, waylandNamed, waylandUp;
    pm::SdlHost host;
  };
  using pm::SdlHost;
  const Case cases[] = {
      {"", true, true, true, true, SdlHost::X11},           // a Wayland session with XWayland
      {"", false, false, true, true, SdlHost::Wayland},     // without XWayland
      {"", true, false, true, true, SdlHost::Wayland},      // a DISPLAY left over from a session that ended
      {"", true, false, false, false, SdlHost::None},
      {"", false, false, true, false, SdlHost::None},       // a dead compositor
      {"wayland", true, true, true, true, SdlHost::Wayland},
      {"Wayland", true, true, false, true, SdlHost::Wayland},  // its default socket, unnamed
      {"x11", true, true, true, true, SdlHost::X11},
      {"x11", true, false, true, true, SdlHost::None},
      {"x11,wayland", true, false, true, true, SdlHost::Wayland},
      {"kmsdrm", true, true, true, true, SdlHost::Other},
      {"wayland,kmsdrm", false, false, true, false, SdlHost::Other},
  };
  for (const Case &c : cases) {
    int asked = 0;
    pm::HostOffer offer{c.driver, c.xNamed, c.waylandNamed, [&] { ++asked; return c.xUp; },
                        [&] { ++asked; return c.waylandUp; }};
    EXPECT_EQ(pm::SdlHostFor(offer), c.host) << "\"" << c.driver << "\" " << c.xNamed << c.xUp << c.waylandNamed
                                             << c.waylandUp;
    // No host is asked that the choice does not need: X alone where X answers.
    if (c.host == SdlHost::X11) {
      EXPECT_EQ(asked, 1) << c.driver;
    }
  }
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
