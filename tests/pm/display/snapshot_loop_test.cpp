// A screenshot run: with PM_SNAPSHOT set, the program's message loop ends by
// itself once everything is painted, and the file shows the desktop.
#include "display/display.h"
#include "image/png_read.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Shows one red window on the headless display, runs an ordinary message loop until it ends, then
// decodes the PNG and checks its size and pixels. RedProc counts its paints here, and the test
// reads the count after the loop. Both environment variables are set before WinInitialize, and the
// file is opened only after the loop.
int paints = 0;

MRESULT RedProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL update, all;
    // WinBeginPaint also validates the update region; without it WM_PAINT would keep coming and
    // the loop would not run dry.
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, CLR_RED);
    WinEndPaint(hps);
    ++paints;
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(SnapshotRun, LoopEndsAfterThePaintsAndTheFileShowsTheDesktop) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kliv-snapshot-" + std::to_string(getpid()) + ".png");
  // Removes any leftover, so that a file found later comes from this run.
  std::filesystem::remove(file);
  setenv("PM_DISPLAY", "headless", 1);
  setenv("PM_SNAPSHOT", file.c_str(), 1);

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "snapshot.red", RedProc, 0, 0));
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "snapshot.red", "", WS_VISIBLE, 10, 20, 30, 40, NULLHANDLE, HWND_TOP, 1,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  QMSG qmsg;
  int dispatched = 0;
  // The bound turns a loop that never ends into a failed check instead of a hang.
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && dispatched < 100000) {
    WinDispatchMsg(hab, &qmsg);
    ++dispatched;
  }
  EXPECT_LT(dispatched, 100000) << "the loop did not end";
  EXPECT_GE(paints, 1);

  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no snapshot at " << file;
  const std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::byte> bytes(reinterpret_cast<const std::byte *>(raw.data()),
                                     reinterpret_cast<const std::byte *>(raw.data()) + raw.size());
  pm::DecodedIcons png = pm::DecodePng(bytes);
  ASSERT_TRUE(png) << png.error;
  ASSERT_EQ(png.images.size(), 1u);
  const pm::IconImage &image = png.images[0];
  EXPECT_EQ(image.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  EXPECT_EQ(image.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  // Rows bottom first, as on the desktop: the window's corners, and the desktop beside it.
  EXPECT_EQ(image.pels[image.Index(10, 20)], 0xFF0000u);
  // The window starts at 10,20 and measures 30 x 40, so its last column is 10 + 30 - 1 = 39 and
  // its last row 20 + 40 - 1 = 59. Column 40 and row 60 are the first ones outside.
  EXPECT_EQ(image.pels[image.Index(39, 59)], 0xFF0000u);
  EXPECT_NE(image.pels[image.Index(40, 59)], 0xFF0000u);
  EXPECT_NE(image.pels[image.Index(10, 60)], 0xFF0000u);

  std::filesystem::remove(file);
  // Keeps later tests in the same process from becoming snapshot runs too.
  unsetenv("PM_SNAPSHOT");
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

}  // namespace
