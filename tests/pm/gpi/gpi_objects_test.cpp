// Device contexts, presentation spaces and bitmaps as the icon records and
// the start-up dialog use them.
#include "gpi/bitmap.h"
#include "gpi/ps.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Takes device contexts, presentation spaces and bitmaps through their life by handle: open a
// memory context, associate a space, create a bitmap, select it, read it back, then release. A
// bitmap can be selected into one space at a time and cannot be deleted while selected, so the
// tests deselect it first or end the selection by destroying the space or closing the context.
// Header and ShortInfo build the descriptions that creation and queries need. Where the API gives
// no view of the pels, the tests look the bitmap up with pm::FindBitmap.
HDC OpenMemoryDC() {
  DEVOPENSTRUC dop{};
  dop.pszDriverName = const_cast<PSZ>("DISPLAY");
  return DevOpenDC(0, OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&dop), NULLHANDLE);
}

// The member order matters: hdc and size must exist before hps is created from them. The
// destructor goes the other way, space before context. Do not copy one, or both destructors would
// release the same handles.
struct MemoryPS {
  HDC hdc = OpenMemoryDC();
  SIZEL size{128, 128};
  HPS hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
  ~MemoryPS() {
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
  }
};

BITMAPINFOHEADER2 Header(ULONG cx, ULONG cy, USHORT bitCount) {
  // Zeroing first makes the header uncompressed and gives unset fields a known value, which the
  // whole-header memcmp in the query test relies on.
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = cx;
  h.cy = cy;
  h.cPlanes = 1;
  h.cBitCount = bitCount;
  return h;
}

// A BITMAPINFO2 in the short 16-byte form with room for a full table.
struct ShortInfo {
  std::vector<BYTE> bytes;
  // Sixteen header bytes, then four per table entry: 4 bits with 16 entries takes 80 bytes. Width
  // and height stay 0 at offsets 4 and 8 until a query fills them in.
  explicit ShortInfo(USHORT bitCount, ULONG entries) : bytes(16 + 4 * entries, 0) {
    ULONG cbFix = 16;
    std::memcpy(bytes.data(), &cbFix, 4);
    USHORT planes = 1;
    std::memcpy(bytes.data() + 12, &planes, 2);
    std::memcpy(bytes.data() + 14, &bitCount, 2);
  }
  // Points into bytes, so it is good only while this object lives. Only the fields of the first 16
  // bytes exist behind it.
  PBITMAPINFO2 get() { return reinterpret_cast<PBITMAPINFO2>(bytes.data()); }
  // The table starts right after the 16 bytes that cbFix announces. With no entries this is the
  // end of the buffer and must not be read.
  RGB2 *table() { return reinterpret_cast<RGB2 *>(bytes.data() + 16); }
};

TEST(DeviceContext, MemoryContextOfTheDisplayReportsOnePlaneOf24Bits) {
  HDC hdc = OpenMemoryDC();
  ASSERT_NE(hdc, NULLHANDLE);
  LONG caps[2] = {};
  // Two consecutive capabilities are read in one call: the planes, then the bits per pel.
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_COLOR_PLANES, 2, caps));
  EXPECT_EQ(caps[0], 1);
  EXPECT_EQ(caps[1], 24);
  // The first index is valid but the second runs past the end, and the whole request is refused.
  EXPECT_FALSE(DevQueryCaps(hdc, CAPS_COUNT - 1, 2, caps));
  EXPECT_FALSE(DevQueryCaps(hdc, -1, 1, caps));
  EXPECT_TRUE(DevCloseDC(hdc));
  EXPECT_FALSE(DevCloseDC(hdc));
  EXPECT_FALSE(DevQueryCaps(hdc, CAPS_COLOR_PLANES, 1, caps));
}

TEST(DeviceContext, OnlyMemoryContextsOfTheDisplayDriverOpen) {
  DEVOPENSTRUC dop{};
  dop.pszDriverName = const_cast<PSZ>("PRINTER");
  // A count of 2 takes in the driver name, the second field, so PRINTER is seen and refused.
  EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "*", 2, reinterpret_cast<PDEVOPENDATA>(&dop), NULLHANDLE), NULLHANDLE);
  EXPECT_EQ(DevOpenDC(0, 5, "*", 0, nullptr, NULLHANDLE), NULLHANDLE);
  EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0x12345678), NULLHANDLE);
  // A driver name beyond lCount is not looked at.
  HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 1, reinterpret_cast<PDEVOPENDATA>(&dop), NULLHANDLE);
  EXPECT_NE(hdc, NULLHANDLE);
  DevCloseDC(hdc);
}

TEST(PresSpace, AssociationIsOneToOne) {
  HDC hdc = OpenMemoryDC();
  HPS first = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
  ASSERT_NE(first, NULLHANDLE);
  // A context that is already taken makes the creation fail as a whole; no unassociated space
  // comes back.
  EXPECT_EQ(GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC), NULLHANDLE);
  HPS second = GpiCreatePS(0, NULLHANDLE, nullptr, PU_PELS);
  ASSERT_NE(second, NULLHANDLE);
  EXPECT_FALSE(GpiAssociate(second, hdc));
  // NULLHANDLE ends the association. Until then second cannot have the context.
  EXPECT_TRUE(GpiAssociate(first, NULLHANDLE));
  EXPECT_TRUE(GpiAssociate(second, hdc));
  EXPECT_TRUE(GpiDestroyPS(first));
  EXPECT_TRUE(GpiDestroyPS(second));
  EXPECT_FALSE(GpiDestroyPS(second));
  // Units other than pels are refused rather than drawn wrongly.
  EXPECT_EQ(GpiCreatePS(0, hdc, nullptr, 0x0010 | GPIA_ASSOC), NULLHANDLE);
  DevCloseDC(hdc);
}

TEST(Bitmap, SelectionReturnsThePreviousBitmapAndIsExclusive) {
  MemoryPS a, b;
  BITMAPINFOHEADER2 h = Header(4, 4, 24);
  HBITMAP one = GpiCreateBitmap(a.hps, &h, 0, nullptr, nullptr);
  HBITMAP two = GpiCreateBitmap(a.hps, &h, 0, nullptr, nullptr);
  ASSERT_NE(one, NULLHANDLE);
  ASSERT_NE(two, NULLHANDLE);
  EXPECT_EQ(GpiSetBitmap(a.hps, one), NULLHANDLE);
  EXPECT_EQ(GpiSetBitmap(b.hps, one), HBM_ERROR);
  EXPECT_FALSE(GpiDeleteBitmap(one));  // still selected
  // Selecting two pushes one out, which frees it for the other space on the next line.
  EXPECT_EQ(GpiSetBitmap(a.hps, two), one);
  EXPECT_EQ(GpiSetBitmap(b.hps, one), NULLHANDLE);
  EXPECT_EQ(GpiSetBitmap(b.hps, NULLHANDLE), one);
  EXPECT_EQ(GpiSetBitmap(a.hps, NULLHANDLE), two);
  EXPECT_TRUE(GpiDeleteBitmap(one));
  EXPECT_FALSE(GpiDeleteBitmap(one));
  // Destroying a presentation space releases its bitmap.
  HPS c = GpiCreatePS(0, NULLHANDLE, nullptr, PU_PELS);
  EXPECT_EQ(GpiSetBitmap(c, two), HBM_ERROR);  // no memory device context
  GpiDestroyPS(c);
  {
    // The space is destroyed at the end of this block with two still selected. The deletion that
    // follows succeeds only if that released it.
    MemoryPS d;
    GpiSetBitmap(d.hps, two);
  }
  EXPECT_TRUE(GpiDeleteBitmap(two));
}

TEST(Bitmap, ClosingTheDeviceContextReleasesTheSelection) {
  HDC hdc = OpenMemoryDC();
  HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
  BITMAPINFOHEADER2 h = Header(2, 2, 24);
  HBITMAP hbm = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
  ASSERT_EQ(GpiSetBitmap(hps, hbm), NULLHANDLE);
  // The context goes first here. The space's handle stays valid, but it has nothing left to draw
  // on or to select into.
  EXPECT_TRUE(DevCloseDC(hdc));
  EXPECT_EQ(GpiSetBitmap(hps, hbm), HBM_ERROR);
  RECTL r{0, 0, 2, 2};
  EXPECT_TRUE(WinFillRect(hps, &r, CLR_RED));  // nothing to draw on any more
  // Read straight from the bitmap's pels, since it can no longer be selected. The pel is still 0,
  // so the red fill did not reach it.
  EXPECT_EQ(pm::FindBitmap(hbm)->pels.At(0, 0), 0u);
  EXPECT_TRUE(GpiDeleteBitmap(hbm));
  EXPECT_TRUE(GpiDestroyPS(hps));
}

TEST(Bitmap, RefusesImpossibleFormatsBeforeAllocating) {
  MemoryPS m;
  struct Case {
    const char *what;
    BITMAPINFOHEADER2 h;
  };
  BITMAPINFOHEADER2 planes = Header(8, 8, 1), compressed = Header(8, 8, 8), cbFix = Header(8, 8, 4);
  planes.cPlanes = 2;
  compressed.ulCompression = 1;
  cbFix.cbFix = 13;
  const Case cases[] = {
      {"zero width", Header(0, 8, 1)},           {"zero height", Header(8, 0, 24)},
      {"too wide", Header(8193, 1, 24)},         {"too high", Header(1, 8193, 1)},
      {"too many bytes", Header(8192, 1024, 24)},
      {"huge", Header(0xFFFFFFFF, 0xFFFFFFFF, 24)}, {"2 bits", Header(8, 8, 2)},
      {"32 bits", Header(8, 8, 32)},             {"two planes", planes},
      {"compressed", compressed},                {"odd header size", cbFix},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BITMAPINFOHEADER2 h = c.h;
    EXPECT_EQ(GpiCreateBitmap(m.hps, &h, 0, nullptr, nullptr), NULLHANDLE);
  }
  // As wide as a screen at twice the scale, and of the most bytes.
  BITMAPINFOHEADER2 largest = Header(2560, 2184, 24);
  HBITMAP hbm = GpiCreateBitmap(m.hps, &largest, 0, nullptr, nullptr);
  EXPECT_NE(hbm, NULLHANDLE);
  GpiDeleteBitmap(hbm);
  // CBM_INIT without bits, and a stale presentation space.
  BITMAPINFOHEADER2 h = Header(8, 8, 1);
  EXPECT_EQ(GpiCreateBitmap(m.hps, &h, CBM_INIT, nullptr, nullptr), NULLHANDLE);
  EXPECT_EQ(GpiCreateBitmap(0x40000001, &h, 0, nullptr, nullptr), NULLHANDLE);
}

// Bits and tables come back exactly as given, for every depth the icon records use.
TEST(Bitmap, QueryGivesBackTheBitsAndTableItWasCreatedWith) {
  MemoryPS m;
  for (USHORT bitCount : {USHORT{1}, USHORT{4}, USHORT{8}, USHORT{24}}) {
    SCOPED_TRACE(bitCount);
    // A width of 13 fills no whole number of 32-bit units at any of these depths, so the rows need
    // padding.
    const ULONG cx = 13, cy = 7;
    ULONG entries = bitCount == 24 ? 0 : 1u << bitCount;
    // Scan lines are padded to whole 4-byte units. For 13 pels this gives 4, 8, 16 and 40 bytes at
    // 1, 4, 8 and 24 bits.
    std::size_t row = ((bitCount * cx + 31) / 32) * 4;
    std::vector<BYTE> bits(row * cy);
    // The pattern runs through the padding as well, so those bytes have to come back unchanged
    // too.
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 37 + 11);
    ShortInfo info(bitCount, entries);
    for (ULONG i = 0; i < entries; ++i) {
      // Duplicate entries must survive: the bits are kept, not re-derived.
      info.table()[i] = RGB2{static_cast<BYTE>(i / 2), static_cast<BYTE>(i * 3), 7, static_cast<BYTE>(i & 1)};
    }
    BITMAPINFOHEADER2 h = Header(cx, cy, bitCount);
    // A field with no effect on the pels, set to show that the header is kept whole.
    h.cxResolution = 1234;
    HBITMAP hbm = GpiCreateBitmap(m.hps, &h, CBM_INIT, bits.data(), info.get());
    ASSERT_NE(hbm, NULLHANDLE);

    BITMAPINFOHEADER2 back{};
    // The caller states how much header it wants before the query; 64 asks for the full form.
    back.cbFix = 64;
    ASSERT_TRUE(GpiQueryBitmapInfoHeader(hbm, &back));
    EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);

    ASSERT_EQ(GpiSetBitmap(m.hps, hbm), NULLHANDLE);
    ShortInfo out(bitCount, entries);
    // Filled with another value so that a query that writes nothing cannot pass.
    std::vector<BYTE> got(bits.size(), 0xEE);
    EXPECT_EQ(GpiQueryBitmapBits(m.hps, 0, static_cast<LONG>(cy), got.data(), out.get()), static_cast<LONG>(cy));
    EXPECT_EQ(got, bits);
    EXPECT_EQ(std::memcmp(out.table(), info.table(), 4 * entries), 0);
    EXPECT_EQ(out.get()->cx, cx);
    EXPECT_EQ(out.get()->cy, cy);
    // A window of scan lines, and a window running past the top.
    std::vector<BYTE> part(row * 2);
    EXPECT_EQ(GpiQueryBitmapBits(m.hps, 5, 9, part.data(), out.get()), 2);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), bits.begin() + static_cast<std::ptrdiff_t>(row * 5)));
    EXPECT_EQ(GpiQueryBitmapBits(m.hps, 9, 1, part.data(), out.get()), 0);
    GpiSetBitmap(m.hps, NULLHANDLE);
    GpiDeleteBitmap(hbm);
  }
}

TEST(Bitmap, OldShortHeadersAndConversionBetweenDepths) {
  MemoryPS m;
  // 2 x 2 pels at 1 bit with a 12-byte header and 3-byte table entries: red and green.
  std::array<BYTE, 12 + 6> old{};
  ULONG cbFix = 12;
  std::memcpy(old.data(), &cbFix, 4);
  // In the old form width, height, planes and bit count are 16 bits each, right after the 4-byte
  // size.
  USHORT fields[4] = {2, 2, 1, 1};
  std::memcpy(old.data() + 4, fields, 8);
  const BYTE table[6] = {0, 0, 255, 0, 255, 0};  // blue, green, red each
  std::memcpy(old.data() + 12, table, 6);
  const BYTE bits[8] = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // row 0: 0 1; row 1: 1 0
  // The bitmap is to have 24 bits while the bits supplied have 1, so creation has to convert them
  // through the old table.
  BITMAPINFOHEADER2 h = Header(2, 2, 24);
  HBITMAP hbm = GpiCreateBitmap(m.hps, &h, CBM_INIT, const_cast<BYTE *>(bits),
                                reinterpret_cast<PBITMAPINFO2>(old.data()));
  ASSERT_NE(hbm, NULLHANDLE);
  // Borrowed from the bitmap behind the handle; not to be used after the deletion at the end.
  const pm::Bitmap *b = pm::FindBitmap(hbm);
  EXPECT_EQ(b->pels.At(0, 0), 0xFF0000u);
  EXPECT_EQ(b->pels.At(1, 0), 0x00FF00u);
  EXPECT_EQ(b->pels.At(0, 1), 0x00FF00u);
  EXPECT_EQ(b->pels.At(1, 1), 0xFF0000u);
  // Read back at 24 bits: blue, green, red per pel.
  GpiSetBitmap(m.hps, hbm);
  ShortInfo info(24, 0);
  BYTE got[16] = {};
  EXPECT_EQ(GpiQueryBitmapBits(m.hps, 0, 2, got, info.get()), 2);
  // Two pels take 6 bytes, so each row ends in two zero bytes of padding. Row 0 is red then green,
  // row 1 green then red.
  const BYTE want[16] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0};
  EXPECT_EQ(std::memcmp(got, want, 16), 0);
  GpiSetBitmap(m.hps, NULLHANDLE);
  GpiDeleteBitmap(hbm);
}

TEST(Bitmap, CreatedOnOtherThreadsWithoutAQueue) {
  // One slot per thread, sized in advance, so the threads write without a lock. It is read again
  // only after the joins.
  std::vector<HBITMAP> made(8, NULLHANDLE);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < made.size(); ++t) {
    threads.emplace_back([&made, t] {
      MemoryPS m;
      BITMAPINFOHEADER2 h = Header(16, 16, 4);
      for (int i = 0; i < 50; ++i) {
        HBITMAP hbm = GpiCreateBitmap(m.hps, &h, 0, nullptr, nullptr);
        // Forty-nine bitmaps come and go while other threads do the same. The last one is kept and
        // outlives the space it was created with.
        if (i < 49) GpiDeleteBitmap(hbm);
        else made[t] = hbm;
      }
    });
  }
  for (std::thread &t : threads) t.join();
  for (HBITMAP hbm : made) {
    EXPECT_NE(pm::FindBitmap(hbm), nullptr);
    // If two threads had been given the same handle, the second deletion would fail.
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
  }
}

}  // namespace
