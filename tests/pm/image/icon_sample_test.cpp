// Draws every icon the build makes, and the program's pointers, on light and
// dark ground and writes them to icon-sample.png in the build directory, for
// looking at. Each must load at the system icon size.
#include "gpi/bitmap.h"
#include "image/png_write.h"

#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each icon is drawn twice, once on each ground, because a transparent or inverted pel shows
// differently on light and on dark.
TEST(IconSample, BuiltIconsLoadAndAreDrawnToAPng) {
  const fs::path dir = fs::path(KLIV_BINARY_DIR) / "bin" / "icons";
  std::vector<HPOINTER> icons;
  std::vector<std::string> names;
  // A missing directory means the icons were not built, so the test is skipped; a directory
  // without .ico files counts as a failure, asserted below.
  if (!fs::is_directory(dir)) GTEST_SKIP() << "the icons are not built in " << dir;
  for (const auto &entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".ico") names.push_back(entry.path().string());
  // Directory iteration has no set order; sorting keeps each icon at the same place on the sheet
  // from one run to the next.
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty()) << "no icons built in " << dir;
  const LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  for (const std::string &name : names) {
    const HPOINTER hptr = WinLoadFileIcon(name.c_str(), FALSE);
    ASSERT_NE(hptr, NULLHANDLE) << name;
    icons.push_back(hptr);
  }
  for (ULONG id : {1u, 1006u, 1007u})
    icons.push_back(WinLoadPointer(HWND_DESKTOP, 0, id));

  // Rows of at most ten, each drawn on light ground above dark ground.
  const LONG step = size + 8, columns = 10;
  // Rounds up: 12 icons give (12 + 9) / 10 = 2 rows. A row is two steps high, so at icon size 32
  // the step is 40 and the page 408 by 168.
  const LONG rows = (static_cast<LONG>(icons.size()) + columns - 1) / columns;
  const LONG width = step * columns + 8, height = rows * 2 * step + 8;
  HDC hdc = DevOpenDC(WinQueryAnchorBlock(HWND_DESKTOP), OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  SIZEL page{width, height};
  HPS hps = GpiCreatePS(WinQueryAnchorBlock(HWND_DESKTOP), hdc, &page, PU_PELS | GPIA_ASSOC);
  BITMAPINFOHEADER2 format{};
  // 16 bytes cover the header up to cBitCount, so the fields after it are not given.
  format.cbFix = 16;
  format.cx = static_cast<ULONG>(width);
  format.cy = static_cast<ULONG>(height);
  format.cPlanes = 1;
  format.cBitCount = 24;
  HBITMAP hbm = GpiCreateBitmap(hps, &format, 0, nullptr, nullptr);
  ASSERT_NE(hbm, NULLHANDLE);
  ASSERT_NE(GpiSetBitmap(hps, hbm), HBM_ERROR);
  for (LONG row = 0; row < rows; ++row) {
    // Here y grows upwards, so row 0 gets the highest band. With height 168 and step 40 the bands
    // start at 84 and 4, which leaves 4 pels free at top and bottom.
    const LONG bottom = height - (row + 1) * 2 * step - 4;
    RECTL light{0, bottom + step, width, bottom + 2 * step}, dark{0, bottom, width, bottom + step};
    WinFillRect(hps, &light, CLR_PALEGRAY);
    WinFillRect(hps, &dark, CLR_DARKGRAY);
  }
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const LONG row = static_cast<LONG>(i) / columns, column = static_cast<LONG>(i) % columns;
    const LONG x = 8 + step * column, bottom = height - (row + 1) * 2 * step - 4;
    EXPECT_TRUE(WinDrawPointer(hps, x, bottom + step + 4, icons[i], DP_NORMAL));
    EXPECT_TRUE(WinDrawPointer(hps, x, bottom + 4, icons[i], DP_NORMAL));
  }
  EXPECT_TRUE(pm::WritePng(pm::FindBitmap(hbm)->pels, std::string(KLIV_BINARY_DIR) + "/icon-sample.png"));
  // A bitmap still selected into a memory device context cannot be deleted, so it is taken out
  // first; the presentation space then goes before the context it is associated with.
  GpiSetBitmap(hps, NULLHANDLE);
  GpiDeleteBitmap(hbm);
  GpiDestroyPS(hps);
  DevCloseDC(hdc);
  for (HPOINTER hptr : icons) WinDestroyPointer(hptr);
}

}  // namespace
