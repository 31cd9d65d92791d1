// Bitmaps and pointers drawn onto surfaces, and drawing into memory bitmaps.
#include "gpi/bitmap_format.h"
#include "support/pel_canvas.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using kliv::test::PelCanvas;
using kliv::test::Rows;

struct MemoryPS {
  HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
  ~MemoryPS() {
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
  }
};

// A bitmap from scan lines given as one byte each (bottom line first).
HBITMAP MakeBitmap(HPS hps, ULONG cx, ULONG cy, USHORT bitCount, std::vector<std::vector<BYTE>> lines,
                   std::vector<RGB2> table) {
  BITMAPINFOHEADER2 h{};
  h.cbFix = 64;
  h.cx = cx;
  h.cy = cy;
  h.cPlanes = 1;
  h.cBitCount = bitCount;
  std::vector<BYTE> info(16 + 4 * table.size());
  std::memcpy(info.data(), &h, 16);
  reinterpret_cast<BITMAPINFO2 *>(info.data())->cbFix = 16;
  if (!table.empty()) std::memcpy(info.data() + 16, table.data(), 4 * table.size());
  std::vector<BYTE> bits;
  for (auto &line : lines) {
    line.resize((line.size() + 3) / 4 * 4, 0);
    bits.insert(bits.end(), line.begin(), line.end());
  }
  return GpiCreateBitmap(hps, &h, CBM_INIT, bits.data(), reinterpret_cast<PBITMAPINFO2>(info.data()));
}

const std::map<pm::Pel, char> kLegend = {{0x000000, '.'}, {0xFFFFFF, '#'}, {0xFF0000, 'r'},
                                         {0xFF00FF, 'p'}, {0x00FF00, 'g'}, {0x0000FF, 'b'},
                                         {0x808080, 'x'}, {0x7F7F7F, 'i'}};

TEST(DrawBitmap, OneBitBitmapTakesForegroundForOnesAndBackgroundForZeros) {
  MemoryPS m;
  // 4 x 2; its own table (green, blue) does not matter when drawn.
  HBITMAP hbm = MakeBitmap(m.hps, 4, 2, 1, {{0xA0}, {0x30}}, {{0, 255, 0, 0}, {255, 0, 0, 0}});
  PelCanvas c(6, 4);
  POINTL at{1, 1};
  // Index mode for the colour names the start-up dialog uses.
  GpiCreateLogColorTable(c.hps(), LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
  EXPECT_TRUE(WinDrawBitmap(c.hps(), hbm, nullptr, &at, CLR_RED, CLR_PINK, DBM_NORMAL));
  EXPECT_EQ(c.Picture(kLegend), Rows({"......", ".pprr.", ".rprp.", "......"}));
  // A source rectangle: columns 1..2 of row 0, right and top edges excluded.
  RECTL src{1, 0, 3, 1};
  POINTL to{0, 3};
  EXPECT_TRUE(WinDrawBitmap(c.hps(), hbm, &src, &to, CLR_WHITE, CLR_BLACK, DBM_NORMAL));
  EXPECT_EQ(c.Picture(kLegend), Rows({".#....", ".pprr.", ".rprp.", "......"}));
  GpiDeleteBitmap(hbm);
}

TEST(DrawBitmap, DeepBitmapsKeepTheirColoursAndStretch) {
  MemoryPS m;
  std::vector<RGB2> table(16, RGB2{0, 0, 0, 0});
  table[1] = {0, 0, 255, 0};
  table[2] = {0, 255, 0, 0};
  HBITMAP hbm = MakeBitmap(m.hps, 2, 1, 4, {{0x12}}, table);
  PelCanvas c(5, 3);
  POINTL at{0, 0};
  EXPECT_TRUE(WinDrawBitmap(c.hps(), hbm, nullptr, &at, RGB_WHITE, RGB_WHITE, DBM_NORMAL));
  RECTL stretch{1, 1, 5, 3};
  EXPECT_TRUE(WinDrawBitmap(c.hps(), hbm, nullptr, reinterpret_cast<PPOINTL>(&stretch), 0, 0, DBM_STRETCH));
  EXPECT_EQ(c.Picture(kLegend), Rows({".rrgg", ".rrgg", "rg..."}));
  EXPECT_FALSE(WinDrawBitmap(c.hps(), 0x60000777, nullptr, &at, 0, 0, DBM_NORMAL));
  EXPECT_FALSE(WinDrawBitmap(c.hps(), hbm, nullptr, nullptr, 0, 0, DBM_NORMAL));
  GpiDeleteBitmap(hbm);
}

// The start-up dialog's bar: drawn into a memory bitmap, then copied strip by strip.
TEST(DrawBitmap, MemoryBitmapDrawnIntoThenShownAndQueried) {
  MemoryPS m;
  BITMAPINFOHEADER2 h{};
  h.cbFix = 64;
  h.cx = 4;
  h.cy = 2;
  h.cPlanes = 1;
  h.cBitCount = 24;
  HBITMAP hbm = GpiCreateBitmap(m.hps, &h, 0, nullptr, nullptr);
  ASSERT_EQ(GpiSetBitmap(m.hps, hbm), NULLHANDLE);
  RECTL all{0, 0, 4, 2}, right{2, 0, 4, 1};
  WinFillRect(m.hps, &all, CLR_DARKGRAY);
  WinFillRect(m.hps, &right, CLR_RED);

  PelCanvas c(5, 3);
  RECTL src{1, 0, 3, 2};
  POINTL at{2, 1};
  EXPECT_TRUE(WinDrawBitmap(c.hps(), hbm, &src, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL));
  EXPECT_EQ(c.Picture(kLegend), Rows({"..xx.", "..xr.", "....."}));

  // The bits report the drawing; at 4 bits the nearest colours of the table.
  BYTE buffer[8] = {};
  std::vector<BYTE> info(16 + 64, 0);
  ULONG cbFix = 16;
  std::memcpy(info.data(), &cbFix, 4);
  USHORT planesAndBits[2] = {1, 4};
  std::memcpy(info.data() + 12, planesAndBits, 4);
  auto *pbmi = reinterpret_cast<PBITMAPINFO2>(info.data());
  ASSERT_EQ(GpiQueryBitmapBits(m.hps, 0, 2, buffer, pbmi), 2);
  const RGB2 *t = reinterpret_cast<const RGB2 *>(info.data() + 16);
  auto colourOf = [&](BYTE index) { return pm::PelOfEntry(t[index]); };
  EXPECT_EQ(colourOf(buffer[0] >> 4), 0x808080u);
  EXPECT_EQ(colourOf(buffer[1] >> 4), 0xFF0000u);
  EXPECT_EQ(colourOf(buffer[4] & 0x0F), 0x808080u);
  GpiSetBitmap(m.hps, NULLHANDLE);
  GpiDeleteBitmap(hbm);
}

TEST(DrawPointer, TransparentInvertedAndColouredPels) {
  MemoryPS m;
  // 3 x 1 pointer: pel 0 coloured (AND 0), pel 1 transparent (AND 1, XOR 0),
  // pel 2 inverts the screen (AND 1, XOR 1). XOR row then AND row.
  HBITMAP mask = MakeBitmap(m.hps, 3, 2, 1, {{0x20}, {0x60}}, {{0, 0, 0, 0}, {255, 255, 255, 0}});
  HBITMAP colour = MakeBitmap(m.hps, 3, 1, 24, {{0, 0, 255, 0, 255, 0, 255, 0, 0}}, {});
  POINTERINFO pi{FALSE, 0, 0, mask, colour, 0, 0};
  HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &pi);
  ASSERT_NE(hptr, NULLHANDLE);

  PelCanvas c(4, 2, 0x808080);
  EXPECT_TRUE(WinDrawPointer(c.hps(), 1, 0, hptr, DP_NORMAL));
  EXPECT_EQ(c.Picture(kLegend), Rows({"xxxx", "xrxi"}));
  // Partly outside the surface on the left: only what lies on it is drawn.
  EXPECT_TRUE(WinDrawPointer(c.hps(), -2, 1, hptr, DP_NORMAL));
  EXPECT_EQ(c.Picture(kLegend), Rows({"ixxx", "xrxi"}));
  EXPECT_TRUE(WinDrawPointer(c.hps(), 2147483647, 0, hptr, DP_NORMAL));
  EXPECT_FALSE(WinDrawPointer(c.hps(), 0, 0, 0x70000321, DP_NORMAL));
  WinDestroyPointer(hptr);
  EXPECT_FALSE(WinDrawPointer(c.hps(), 0, 0, hptr, DP_NORMAL));
}

}  // namespace
