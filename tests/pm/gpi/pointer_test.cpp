// Pointers from mask and colour bitmaps.
#include "gpi/bitmap.h"
#include "gpi/pointer.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds pointers from a 1-bit mask and an optional colour bitmap, then checks the pels that come
// out, the stored description and the refusals. Make produces the bitmaps through a memory
// presentation space, WinCreatePointerIndirect joins them, and pm::FindPointer gives a look at the
// result. The mask is twice as high as the pointer: the lower half holds the XOR rows and the
// upper half the AND rows. A created pointer takes its bitmaps with it when it is destroyed, so
// the tests must not delete them separately.
struct Fixture {
  HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
  ~Fixture() {
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
  }

  // A bitmap of the given depth from one byte per scan line (enough for up to 8 pels at 1 bit).
  HBITMAP Make(ULONG cx, ULONG cy, USHORT bitCount, const std::vector<BYTE> &lines,
               const std::vector<RGB2> &table) {
    BITMAPINFOHEADER2 h{};
    h.cbFix = 64;
    h.cx = cx;
    h.cy = cy;
    h.cPlanes = 1;
    h.cBitCount = bitCount;
    std::vector<BYTE> info(16 + 4 * table.size());
    std::memcpy(info.data(), &h, 16);
    // Must follow the copy, which brings along the 64 of the full header. The table begins at
    // offset 16, and this size says so.
    reinterpret_cast<BITMAPINFO2 *>(info.data())->cbFix = 16;
    if (!table.empty()) std::memcpy(info.data() + 16, table.data(), 4 * table.size());
    std::vector<BYTE> bits;
    // One byte and three zeros make a complete 4-byte scan line, enough for 32 pels at 1 bit or 8
    // at 4 bits. Pels beyond the first byte are 0.
    for (BYTE line : lines) bits.insert(bits.end(), {line, 0, 0, 0});
    return GpiCreateBitmap(hps, &h, CBM_INIT, bits.data(), reinterpret_cast<PBITMAPINFO2>(info.data()));
  }
};

const std::vector<RGB2> kMono = {{0, 0, 0, 0}, {255, 255, 255, 0}};

TEST(Pointer, MasksComeFromTheLowerAndUpperHalves) {
  Fixture f;
  // 2 x 2 pointer: XOR rows 0..1, AND rows 2..3. Pel (0,0) AND 0, (1,0) AND 1 XOR 0,
  // (0,1) AND 1 XOR 1, (1,1) AND 0 XOR 1.
  HBITMAP mask = f.Make(2, 4, 1, {0x00, 0xC0, 0x40, 0x80}, kMono);
  // 4-bit colour bitmap: index 1 and 2 in row 0, 3 and 4 in row 1.
  std::vector<RGB2> table(16, RGB2{0, 0, 0, 0});
  table[1] = {0, 0, 255, 0};
  table[2] = {0, 255, 0, 0};
  table[3] = {255, 0, 0, 0};
  table[4] = {9, 9, 9, 0};
  // The high half of a byte is the left pel: 0x12 gives index 1 at (0,0) and index 2 at (1,0).
  // Table entries are blue, green, red, so index 1 is red.
  HBITMAP color = f.Make(2, 2, 4, {0x12, 0x34}, table);
  POINTERINFO pi{TRUE, 1, 0, mask, color, 0, 0};
  HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &pi);
  ASSERT_NE(hptr, NULLHANDLE);
  const pm::Pointer *p = pm::FindPointer(hptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->cx, 2);
  // Half the mask's height of 4.
  EXPECT_EQ(p->cy, 2);
  EXPECT_FALSE(p->picture.And(0, 0));
  EXPECT_TRUE(p->picture.And(1, 0));
  EXPECT_FALSE(p->picture.Xor(1, 0));
  EXPECT_TRUE(p->picture.And(0, 1));
  EXPECT_TRUE(p->picture.Xor(0, 1));
  EXPECT_FALSE(p->picture.And(1, 1));
  EXPECT_EQ(p->picture.Color(0, 0), 0xFF0000u);
  EXPECT_EQ(p->picture.Color(1, 1), 0x090909u);

  POINTERINFO back{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &back));
  // The description comes back with the same bitmap handles, hot spot and flag that were passed
  // in.
  EXPECT_EQ(std::memcmp(&back, &pi, sizeof pi), 0);

  // The bitmaps go with the pointer.
  EXPECT_TRUE(WinDestroyPointer(hptr));
  EXPECT_EQ(pm::FindBitmap(mask), nullptr);
  EXPECT_EQ(pm::FindBitmap(color), nullptr);
  EXPECT_FALSE(WinDestroyPointer(hptr));
  EXPECT_FALSE(WinQueryPointerInfo(hptr, &back));
}

TEST(Pointer, WithoutAColourBitmapXorGivesBlackAndWhite) {
  Fixture f;
  // Row 0 is the XOR row with bits 0 and 1, row 1 the AND row with zeros, so the pointer is 2 x 1
  // with one black and one white pel.
  HBITMAP mask = f.Make(2, 2, 1, {0x40, 0x00}, kMono);
  POINTERINFO pi{FALSE, 0, 0, mask, NULLHANDLE, 0, 0};
  HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &pi);
  ASSERT_NE(hptr, NULLHANDLE);
  const pm::Pointer *p = pm::FindPointer(hptr);
  EXPECT_EQ(p->picture.Color(0, 0), 0u);
  EXPECT_EQ(p->picture.Color(1, 0), 0xFFFFFFu);
  WinDestroyPointer(hptr);
}

TEST(Pointer, RefusesMissingOrMismatchedBitmaps) {
  Fixture f;
  // Three rows cannot be split into two equal halves.
  HBITMAP oddMask = f.Make(2, 3, 1, {0, 0, 0}, kMono);
  HBITMAP mask = f.Make(2, 4, 1, {0, 0, 0, 0}, kMono);
  // One pel wider than the 2 x 2 pointer that mask describes.
  HBITMAP wrongSize = f.Make(3, 2, 4, {0, 0}, std::vector<RGB2>(16));
  HBITMAP deepMask = f.Make(2, 4, 4, {0, 0, 0, 0}, std::vector<RGB2>(16));
  struct Case {
    const char *what;
    HBITMAP mask, color;
  };
  const Case cases[] = {{"no mask", NULLHANDLE, NULLHANDLE},
                        {"odd mask height", oddMask, NULLHANDLE},
                        {"colour of another size", mask, wrongSize},
                        {"stale colour handle", mask, 0x60000fff},
                        {"mask not 1 bit", deepMask, NULLHANDLE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // mask serves two cases. The later one tests the stale colour handle alone only if the earlier
    // refusal left mask undeleted.
    POINTERINFO pi{TRUE, 0, 0, c.mask, c.color, 0, 0};
    EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, &pi), NULLHANDLE);
  }
  EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, nullptr), NULLHANDLE);
}

}  // namespace
