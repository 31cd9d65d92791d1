// System values and dialog units.
#include "base/screen.h"
#include "gpi/dialog_font.h"

#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

// Checks how a screen size is parsed, how system values follow from it, and how dialog units map
// to pels and back. The parser is called directly, while the configured size is tested through
// PM_SCREEN in child processes that report by exit code. The remaining tests run in the test
// process itself and work with whatever screen size it has.
TEST(ScreenSize, ParsesOnlyWellFormedSizes) {
  // The cases pin the limits: 1 and 8192 are accepted, 0 and 8193 are not. The separator may be x
  // or X, but a sign, a leading space or trailing text makes the whole string invalid.
  struct Case {
    const char *text;
    bool valid;
    LONG cx, cy;
  } cases[] = {
      {"1280x1024", true, 1280, 1024}, {"800X600", true, 800, 600}, {"1x1", true, 1, 1},
      {"8192x8192", true, 8192, 8192}, {"8193x100", false, 0, 0}, {"100x16384", false, 0, 0},
      {"0x600", false, 0, 0},
      {"-800x600", false, 0, 0}, {"800x", false, 0, 0}, {"800", false, 0, 0}, {"800x600x", false, 0, 0},
      {" 800x600", false, 0, 0}, {"99999999999x1", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    auto size = pm::ParseScreenSize(c.text);
    // Must stop the test on a mismatch, because the lines below read through the optional.
    ASSERT_EQ(size.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(size->cx, c.cx);
      EXPECT_EQ(size->cy, c.cy);
    }
  }
}

// The screen size is read once per process, so each configuration is checked
// in a child process of its own.
struct ScreenCase {
  const char *setting;  // nullptr: no setting
  LONG cx, cy, icon, scroll;
};

void ExpectMetrics(const ScreenCase &c) {
  if (c.setting) {
    setenv("PM_SCREEN", c.setting, 1);
  } else {
    // The child inherits the environment, so a PM_SCREEN set outside would otherwise count as the
    // setting.
    unsetenv("PM_SCREEN");
  }
  LONG values[4] = {};
  // The loader asks from a thread without an anchor block.
  std::thread([&] {
    values[0] = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    values[1] = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    values[2] = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    values[3] = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  }).join();
  // The first four values come from the other thread and the last two from this one, so both must
  // see the same configuration.
  bool ok = values[0] == c.cx && values[1] == c.cy && values[2] == c.icon && values[3] == c.scroll &&
            WinQuerySysValue(HWND_DESKTOP, SV_CXICON) == c.icon &&
            WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) == c.scroll;
  // The parent sees only the exit status, so the result has to be turned into one.
  std::exit(ok ? 0 : 1);
}

TEST(SysValuesDeathTest, FollowTheConfiguredScreen) {
  // This style starts the test program afresh for the child, so no screen size has been read there
  // before PM_SCREEN is set.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The larger icons and scroll bars start at a width of 1024, as 1023x768 still gives 32 and 16.
  // An unreadable setting falls back to 1024x768.
  const ScreenCase cases[] = {
      {"800x600", 800, 600, 32, 16},
      {"1024x768", 1024, 768, 40, 20},
      {"1023x768", 1023, 768, 32, 16},
      {"1920x1080", 1920, 1080, 40, 20},
      {"junk", 1024, 768, 40, 20},
  };
  for (const ScreenCase &c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EXIT(ExpectMetrics(c), ::testing::ExitedWithCode(0), "");
  }
}

TEST(SysValues, OtherValues) {
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME), 0);
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 0);
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), 0);
  // An unknown index gives 0.
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, -12345), 0);
}

TEST(DialogUnits, MapThroughTheDialogFontBothWays) {
  SIZEL screen = pm::ConfiguredScreenSize();
  pm::CharBox box = pm::DialogCharBox(screen.cx, screen.cy);
  // Horizontal units are quarters of the average character width and vertical ones eighths of its
  // height, so 40 becomes 10 widths and -16 becomes -2 heights.
  POINTL points[3] = {{4, 8}, {40, 0}, {-8, -16}};
  ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, points, 3, TRUE));
  EXPECT_EQ(points[0].x, box.averageWidth);
  EXPECT_EQ(points[0].y, box.height);
  EXPECT_EQ(points[1].x, 10 * box.averageWidth);
  EXPECT_EQ(points[2].x, -2 * box.averageWidth);
  EXPECT_EQ(points[2].y, -2 * box.height);
  // The points were converted in place, so this call maps the results of the first one back.
  ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, points, 3, FALSE));
  EXPECT_EQ(points[0].x, 4);
  EXPECT_EQ(points[0].y, 8);
  EXPECT_EQ(points[1].x, 40);
  EXPECT_FALSE(WinMapDlgPoints(0x10000005, points, 1, TRUE));
  EXPECT_FALSE(WinMapDlgPoints(HWND_DESKTOP, nullptr, 1, TRUE));
}

}  // namespace
