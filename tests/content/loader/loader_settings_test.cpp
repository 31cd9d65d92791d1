// The size settings after the last file, and the progress the loader counts.
#include <string>
#include <vector>

#include "loader_fixture.h"

namespace loader_test {
namespace {

TEST_F(LoaderTest, FrameSizesAreClampedInPercentThenConvertedForTheScreen) {
  struct Case {
    const char *data;
    LONG FrameCx, FrameCy, FrameX, FrameY, MaxCx, MaxCy, MinCx, MinCy;
  };
  // Sizes are percent times screen over 100, rounded down: 35 percent of 1024 is 358. The position
  // is half the screen minus half the size, each halved on its own, so a width of 1013 gives 512 -
  // 506 = 6. An unset size counts as 0 and rises to the minimum, which is why MINHEIGHT 0 leaves a
  // height of 0. HEIGHT 80 falls to a MAXHEIGHT that follows it, so limits apply after the whole
  // file.
  const Case cases[] = {
      {"", 358, 268, 333, 250, 1013, 760, 358, 268},
      {"WIDTH 50\n", 512, 268, 256, 250, 1013, 760, 358, 268},
      // Above the maximum becomes the minimum, not the maximum.
      {"HEIGHT 120\n", 358, 268, 333, 250, 1013, 760, 358, 268},
      {"HEIGHT 20\n", 358, 268, 333, 250, 1013, 760, 358, 268},
      {"HEIGHT 80\nMAXHEIGHT 70\nWIDTH 99\n", 1013, 268, 6, 250, 1013, 537, 358, 268},
      {"MINWIDTH 10\nWIDTH 10\nMAXWIDTH 200\nMINHEIGHT 0\n", 102, 0, 461, 384, 2048, 760, 102, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    ReleaseModel();
    program.Write("KLIV.DAT", c.data);
    Run({});
    EXPECT_EQ(ScreenX, 1024);
    EXPECT_EQ(ScreenY, 768);
    const LONG got[] = {WindowData.FrameCx, WindowData.FrameCy, WindowData.FrameX, WindowData.FrameY,
                        WindowData.MaxCx,   WindowData.MaxCy,   WindowData.MinCx,  WindowData.MinCy};
    const LONG want[] = {c.FrameCx, c.FrameCy, c.FrameX, c.FrameY, c.MaxCx, c.MaxCy, c.MinCx, c.MinCy};
    EXPECT_EQ(std::vector<LONG>(std::begin(got), std::end(got)), std::vector<LONG>(std::begin(want), std::end(want)));
  }
}

TEST_F(LoaderTest, TheTabBufferIsTwoScrollBarWidthsInDialogUnits) {
  program.Write("KLIV.DAT", "");
  Run({});
  // TRUE maps from dialog units to window coordinates: the doubled scroll bar width goes in as
  // dialog units and comes out in pels.
  POINTL ptl = {2 * WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 0};
  ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, &ptl, 1, TRUE));
  EXPECT_GT(WindowData.TabBuffer, 40) << "dialog units are wider than a quarter pel";
  EXPECT_EQ(WindowData.TabBuffer, ptl.x);
}

TEST_F(LoaderTest, ProgressIsOneStepForTheFilesAndOnePerEntry) {
  struct Case {
    int entries;
    LONG sum;  // the loader's additions: the step times (entries + 1)
  };
  // The step is 1024 / entries rounded down, but at least 1: three entries give 341 * 4 = 1364,
  // and 2000 entries give 1 * 2001.
  const Case cases[] = {{0, 1024}, {1, 2048}, {3, 1364}, {400, 802}, {2000, 2001}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entries);
    ReleaseModel();
    std::string data = "PAGE p d h b\n";
    for (int i = 0; i < c.entries; ++i) data += "ITEM e p \"\" x w\n";
    program.Write("KLIV.DAT", data);
    std::vector<std::string> messages = Run({});
    // One message more than there are additions to PerK.
    EXPECT_EQ(Count(messages, "progress"), c.entries + 2);
    EXPECT_EQ(messages.front(), "progress");
    EXPECT_EQ(messages.back(), "complete");
    EXPECT_EQ(Count(messages, "complete"), 1);
    EXPECT_EQ(PerK.load(), c.sum);
  }
}

}  // namespace
}  // namespace loader_test
