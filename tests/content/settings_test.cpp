#include <climits>

#include "content_fixture.h"

namespace {

// The limits are percentages going in and pels in expected. Width and Height stay percentages but
// are changed by the limits, so 120 comes back as 35.
struct SizeCase {
  const char *what;
  LONG width, height, maxCx, maxCy, minCx, minCy;
  LONG screenX, screenY;
  // FrameCx, FrameCy, FrameX, FrameY, MaxCx, MaxCy, MinCx, MinCy afterwards
  LONG expected[8];
  LONG expectedWidth, expectedHeight;
};

using WindowSize = ContentTest;

TEST_F(WindowSize, LimitsAndConvertsPercentOfTheScreen) {
  const SizeCase cases[] = {
      {"defaults", 0, 0, 99, 99, 35, 35, 1024, 768, {358, 268, 333, 250, 1013, 760, 358, 268}, 35, 35},
      {"half width", 50, 0, 99, 99, 35, 35, 1024, 768, {512, 268, 256, 250, 1013, 760, 358, 268}, 50, 35},
      {"above the maximum becomes the minimum",
       120,
       120,
       99,
       99,
       35,
       35,
       1024,
       768,
       {358, 268, 333, 250, 1013, 760, 358, 268},
       35,
       35},
      {"below the minimum",
       20,
       20,
       99,
       99,
       35,
       35,
       1024,
       768,
       {358, 268, 333, 250, 1013, 760, 358, 268},
       35,
       35},
      {"limits themselves", 99, 35, 99, 99, 35, 35, 800, 600, {792, 210, 4, 195, 792, 594, 280, 210}, 99, 35},
      {"odd sizes halve separately",
       51,
       51,
       99,
       99,
       35,
       35,
       1023,
       767,
       {521, 391, 251, 188, 1012, 759, 358, 268},
       51,
       51},
      {"negative percentages",
       -10,
       -10,
       99,
       99,
       -20,
       -20,
       1000,
       1000,
       {-100, -100, 550, 550, 990, 990, -200, -200},
       -10,
       -10},
      {"products beyond 32 bits wrap instead of overflowing",
       INT_MAX,
       50,
       INT_MAX,
       99,
       35,
       35,
       1024,
       768,
       {-10, 384, 517, 192, -10, 760, 358, 268},
       INT_MAX,
       50},
  };
  for (const SizeCase &c : cases) {
    SCOPED_TRACE(c.what);
    WindowData.Width = c.width;
    WindowData.Height = c.height;
    WindowData.MaxCx = c.maxCx;
    WindowData.MaxCy = c.maxCy;
    WindowData.MinCx = c.minCx;
    WindowData.MinCy = c.minCy;
    ScreenX = c.screenX;
    ScreenY = c.screenY;
    FinishWindowSize(Content);
    const LONG got[8] = {WindowData.FrameCx, WindowData.FrameCy, WindowData.FrameX, WindowData.FrameY,
                         WindowData.MaxCx,   WindowData.MaxCy,   WindowData.MinCx,  WindowData.MinCy};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], c.expected[i]) << "field " << i;
    EXPECT_EQ(WindowData.Width, c.expectedWidth);
    EXPECT_EQ(WindowData.Height, c.expectedHeight);
  }
}

// The loader's test without a data file expects the same title, font and template number, so a
// changed default has to be changed in both.
TEST_F(WindowSize, DefaultsBeforeAnyFile) {
  EXPECT_STREQ(WindowData.WindowTitle, "Information Notebook");
  EXPECT_STREQ(WindowData.FontNameSize, "8.Helv.ISO.Bold");
  EXPECT_STREQ(WindowData.FontNameSmall, "8.Helv.ISO");
  EXPECT_STREQ(WindowData.FontNameLarge, "18.Helv.ISO.Bold");
  EXPECT_EQ(WindowData.WindowTemplateID, 1010);
  EXPECT_EQ(top_icon_ptr, nullptr);
}

}  // namespace
