#include "content/iconio.h"
#include "content/binread.h"
#include "content/globals.h"
#include "content/iconrecord.h"
#include "support/kvfile.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using kliv_test::KvFile;
using kliv_test::StreamOf;

// Rows are padded to whole 32-bit words: 40 pels at 1 bit give (40 + 31) / 32 * 4 = 8 bytes. The
// expected record sizes below rely on the same rule.
std::size_t RowBytes(ULONG bits, ULONG cx) { return (bits * cx + 31) / 32 * 4; }

// A memory presentation space for making and querying test bitmaps.
HPS TestPS() {
  // The static initialiser runs once, on the first call, and each later call returns the same
  // space.
  static HPS hps = [] {
    HAB hab = WinInitialize(0);
    PSZ data[9] = {nullptr, const_cast<PSZ>("DISPLAY")};
    HDC hdc = DevOpenDC(hab, OD_MEMORY, "*", 8, reinterpret_cast<PDEVOPENDATA>(data), NULLHANDLE);
    SIZEL sizl{0, 0};
    return GpiCreatePS(hab, hdc, &sizl, PU_PELS | GPIA_ASSOC);
  }();
  return hps;
}

// A bitmap of cx * cy pels: its table, and the index of each pel from value(x, y).
struct Picture {
  ULONG cx, cy;
  USHORT bits;
  std::vector<RGB2> table;                   // empty for 24 bits
  std::function<ULONG(ULONG, ULONG)> value;  // index, or 0xRRGGBB at 24 bits
};

// Lays the pels out as GPI expects them: row 0 is the bottom row, the leftmost pel sits in the
// highest bits of its byte, and 24-bit pels are stored blue, green, red. Colours undoes this
// layout, so a change here needs the matching change there.
std::vector<BYTE> Pack(const Picture &p) {
  std::size_t row = RowBytes(p.bits, p.cx);
  // The 1 and 4 bit cases OR their pels in, so the buffer must start at zero; this also leaves the
  // row padding zero.
  std::vector<BYTE> out(row * p.cy, 0);
  for (ULONG y = 0; y < p.cy; ++y)
    for (ULONG x = 0; x < p.cx; ++x) {
      ULONG v = p.value(x, y);
      BYTE *line = out.data() + y * row;
      switch (p.bits) {
        case 1:
          line[x / 8] |= static_cast<BYTE>((v & 1) << (7 - x % 8));
          break;
        case 4:
          line[x / 2] |= static_cast<BYTE>((v & 15) << (x % 2 ? 0 : 4));
          break;
        case 8:
          line[x] = static_cast<BYTE>(v);
          break;
        default:
          line[3 * x] = static_cast<BYTE>(v);
          line[3 * x + 1] = static_cast<BYTE>(v >> 8);
          line[3 * x + 2] = static_cast<BYTE>(v >> 16);
      }
    }
  return out;
}

HBITMAP MakeBitmap(const Picture &p) {
  BITMAPINFOHEADER2 head{};
  head.cbFix = sizeof head;
  head.cx = p.cx;
  head.cy = p.cy;
  head.cPlanes = 1;
  head.cBitCount = p.bits;
  // A 16-byte header, ending after cBitCount, with space for 256 four-byte colours. With cbFix at
  // 16 the table starts at byte 16, which is why it is copied there and not to a field of the full
  // structure.
  std::vector<BYTE> info(16 + 4 * 256, 0);
  auto *pbmi = reinterpret_cast<PBITMAPINFO2>(info.data());
  pbmi->cbFix = 16;
  pbmi->cx = p.cx;
  pbmi->cy = p.cy;
  pbmi->cPlanes = 1;
  pbmi->cBitCount = p.bits;
  if (!p.table.empty()) std::memcpy(info.data() + 16, p.table.data(), 4 * p.table.size());
  std::vector<BYTE> bits = Pack(p);
  return GpiCreateBitmap(TestPS(), &head, CBM_INIT, bits.data(), pbmi);
}

// The colour (0xRRGGBB) of every pel of a bitmap, bottom row first.
std::vector<ULONG> Colours(HBITMAP hbm) {
  BITMAPINFOHEADER2 head{};
  head.cbFix = sizeof head;
  EXPECT_TRUE(GpiQueryBitmapInfoHeader(hbm, &head));
  std::vector<BYTE> info(16 + 4 * 256, 0);
  auto *pbmi = reinterpret_cast<PBITMAPINFO2>(info.data());
  pbmi->cbFix = 16;
  pbmi->cPlanes = 1;
  // Asking for the bitmap's own depth returns its indexes unconverted, and the query fills in the
  // colour table behind the header, which the loop below uses to resolve them.
  pbmi->cBitCount = head.cBitCount;
  std::size_t row = RowBytes(head.cBitCount, head.cx);
  std::vector<BYTE> bits(row * head.cy);
  GpiSetBitmap(TestPS(), hbm);
  EXPECT_EQ(GpiQueryBitmapBits(TestPS(), 0, static_cast<LONG>(head.cy), bits.data(), pbmi),
            static_cast<LONG>(head.cy));
  // A bitmap can be selected into only one presentation space at a time, so it is deselected
  // before anything else uses the handle.
  GpiSetBitmap(TestPS(), NULLHANDLE);
  std::vector<ULONG> out;
  for (ULONG y = 0; y < head.cy; ++y)
    for (ULONG x = 0; x < head.cx; ++x) {
      const BYTE *line = bits.data() + y * row;
      ULONG index;
      switch (head.cBitCount) {
        case 1:
          index = (line[x / 8] >> (7 - x % 8)) & 1;
          break;
        case 4:
          index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 15;
          break;
        case 8:
          index = line[x];
          break;
        default:
          out.push_back(line[3 * x] | (line[3 * x + 1] << 8) | (line[3 * x + 2] << 16));
          continue;
      }
      const BYTE *e = info.data() + 16 + 4 * index;
      out.push_back(e[0] | (e[1] << 8) | (e[2] << 16));
    }
  return out;
}

USHORT BitCount(HBITMAP hbm) {
  BITMAPINFOHEADER2 head{};
  head.cbFix = sizeof head;
  GpiQueryBitmapInfoHeader(hbm, &head);
  return head.cBitCount;
}

// An icon of cx * cy pels with the colour picture, a mask with a transparent
// corner and an inverted row, and the given hot spot.
HPOINTER MakePointer(const Picture &colour, BOOL fPointer, LONG xHot, LONG yHot) {
  // The mask holds two images stacked in one bitmap. Rows run from the bottom, so for a 32-pel
  // icon rows 0 to 31 are the XOR half and rows 32 to 63 the AND half, with the corner at rows 32
  // to 34.
  Picture mask{
      colour.cx, 2 * colour.cy, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, [&](ULONG x, ULONG y) -> ULONG {
        if (y >= colour.cy) return x < 3 && y < colour.cy + 3;  // AND: a transparent corner
        return y == 1;                                          // XOR: an inverted row
      }};
  POINTERINFO pi{};
  pi.fPointer = fPointer;
  pi.xHotspot = xHot;
  pi.yHotspot = yHot;
  pi.hbmPointer = MakeBitmap(mask);
  pi.hbmColor = MakeBitmap(colour);
  return WinCreatePointerIndirect(HWND_DESKTOP, &pi);
}

// Sixteen distinct entries, each channel with its own step, so swapped channels or shifted entries
// show up. RGB2 lists blue first: entry 2 is blue 32, green 239, red 6.
std::vector<RGB2> Sixteen() {
  std::vector<RGB2> t;
  for (int i = 0; i < 16; ++i) t.push_back(RGB2{BYTE(i * 16), BYTE(255 - i * 8), BYTE(i * 3), 0});
  return t;
}

// open_memstream updates buf and len on a flush or close, so the stream is closed before they are
// read. The buffer then belongs to the caller and is freed once copied.
std::string Record(HPOINTER hptr) {
  char *buf = nullptr;
  std::size_t len = 0;
  std::FILE *f = open_memstream(&buf, &len);
  EXPECT_EQ(WriteIcon(hptr, f), 1u);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

// Record fields need not be aligned: the colour block of a 32-pel icon starts at 486, so the value
// is copied and not read through a cast pointer.
ULONG U32At(const std::string &s, std::size_t at) {
  ULONG v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
USHORT U16At(const std::string &s, std::size_t at) {
  USHORT v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}

// Reads a record followed by a marker: the marker must come next.
HPOINTER ReadBack(const std::string &record) {
  std::FILE *f = StreamOf(record + "NEXT");
  HPOINTER hptr = ReadIcon(HWND_DESKTOP, f);
  char next[5] = {};
  EXPECT_EQ(std::fread(next, 1, 4, f), 4u);
  EXPECT_STREQ(next, "NEXT");
  std::fclose(f);
  return hptr;
}

// Compares the colours the bitmaps resolve to and not their depth or tables, so a 24-bit original
// equals a 4-bit copy with the same pels. A failed ASSERT leaves only this helper; the calling
// test carries on.
void ExpectSamePointer(HPOINTER a, HPOINTER b) {
  POINTERINFO pa{}, pb{};
  ASSERT_TRUE(WinQueryPointerInfo(a, &pa));
  ASSERT_TRUE(WinQueryPointerInfo(b, &pb));
  EXPECT_EQ(pa.fPointer, pb.fPointer);
  EXPECT_EQ(pa.xHotspot, pb.xHotspot);
  EXPECT_EQ(pa.yHotspot, pb.yHotspot);
  EXPECT_EQ(pb.hbmMiniPointer, NULLHANDLE);
  EXPECT_EQ(pb.hbmMiniColor, NULLHANDLE);
  EXPECT_EQ(Colours(pa.hbmPointer), Colours(pb.hbmPointer));
  EXPECT_EQ(Colours(pa.hbmColor), Colours(pb.hbmColor));
}

TEST(IconRecord, SixteenColourIconGivesThe1114ByteRecord) {
  Picture colour{32, 32, 4, Sixteen(), [](ULONG x, ULONG y) { return (x + 3 * y) % 16; }};
  HPOINTER hptr = MakePointer(colour, TRUE, 5, 27);
  ASSERT_NE(hptr, NULLHANDLE);
  std::string rec = Record(hptr);
  // 156 bytes up to the end of both headers, 74 for the mask block, 4 * 64 = 256 of mask bits, 116
  // for the colour block and 16 * 32 = 512 of colour bits.
  ASSERT_EQ(rec.size(), 1114u);
  EXPECT_EQ(U32At(rec, 0), TRUE);
  EXPECT_EQ(U32At(rec, 4), 5u);
  EXPECT_EQ(U32At(rec, 8), 27u);
  // Both headers with cbFix 64, the mask twice the icon's height.
  EXPECT_EQ(U32At(rec, 28), 64u);
  EXPECT_EQ(U32At(rec, 28 + 8), 64u);
  EXPECT_EQ(U16At(rec, 28 + 14), 1u);
  EXPECT_EQ(U32At(rec, 92), 64u);
  EXPECT_EQ(U16At(rec, 92 + 14), 4u);
  // The 74-byte mask block at 156 and the 116-byte colour block after the mask bits.
  EXPECT_EQ(U32At(rec, 156), 16u);
  EXPECT_EQ(U16At(rec, 156 + 14), 1u);
  const std::size_t clrInfo = 156 + 74 + 256;
  EXPECT_EQ(U32At(rec, clrInfo), 16u);
  EXPECT_EQ(U16At(rec, clrInfo + 14), 4u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<BYTE>(rec[clrInfo + 16 + 4 * i]), Sixteen()[i].bBlue);
    EXPECT_EQ(static_cast<BYTE>(rec[clrInfo + 16 + 4 * i + 2]), Sixteen()[i].bRed);
  }
  EXPECT_EQ(rec.substr(clrInfo + 16 + 64, 36), std::string(36, '\0'));

  HPOINTER back = ReadBack(rec);
  ASSERT_NE(back, NULLHANDLE);
  ExpectSamePointer(hptr, back);
}

// The 836-byte block has room for 16 + 4 * 205 bytes, so indexes 0 to 204 keep their colour and
// those from 205 up have none stored.
TEST(IconRecord, EightBitColourBlockHoldsTheFirst205Entries) {
  std::vector<RGB2> table;
  for (int i = 0; i < 256; ++i) table.push_back(RGB2{BYTE(i), BYTE(i / 2), BYTE(255 - i), 0});
  // Indexes that the block holds are written as they are.
  HPOINTER low = MakePointer(Picture{32, 32, 8, table, [](ULONG x, ULONG y) { return (x * 32 + y) % 205; }},
                             FALSE, 0, 0);
  std::string rec = Record(low);
  ASSERT_EQ(rec.size(), 156u + 74 + 256 + 836 + 1024);
  HPOINTER back = ReadBack(rec);
  ExpectSamePointer(low, back);
  POINTERINFO pi{};
  WinQueryPointerInfo(back, &pi);
  EXPECT_EQ(BitCount(pi.hbmColor), 8u);

  // Entries beyond the block would be lost: such a picture is written with a
  // palette of its own, keeping every colour when there are few enough.
  HPOINTER high =
      MakePointer(Picture{32, 32, 8, table, [](ULONG x, ULONG) { return 240 + x % 12; }}, FALSE, 0, 0);
  rec = Record(high);
  // Indexes 240 to 251 are only 12 colours, which fit a 16-entry palette, so the record shrinks to
  // four bits per pel and the size of a 16-colour icon.
  EXPECT_EQ(rec.size(), 1114u);
  back = ReadBack(rec);
  ExpectSamePointer(high, back);
}

TEST(IconRecord, TrueColourIsWrittenWithAPaletteThatFitsTheBlock) {
  // Three colours fit four bits per pel and stay exact.
  HPOINTER few = MakePointer(Picture{40,
                                     40,
                                     24,
                                     {},
                                     [](ULONG x, ULONG y) -> ULONG {
                                       return x < 20 ? 0xFF0000 : y < 20 ? 0x00FF00 : 0x123456;
                                     }},
                             FALSE, 1, 2);
  std::string rec = Record(few);
  EXPECT_EQ(U16At(rec, 92 + 14), 4u);
  ExpectSamePointer(few, ReadBack(rec));

  // A gradient of 1600 colours becomes 8 bits per pel, each pel close to its colour.
  HPOINTER many = MakePointer(
      Picture{40, 40, 24, {}, [](ULONG x, ULONG y) -> ULONG { return (x * 6) << 16 | (y * 6) << 8 | 0x40; }},
      FALSE, 0, 0);
  rec = Record(many);
  ASSERT_EQ(U16At(rec, 92 + 14), 8u);
  EXPECT_EQ(rec.size(), 156u + 74 + 80 * 8 + 836 + 40 * 40);
  HPOINTER back = ReadBack(rec);
  POINTERINFO pa{}, pb{};
  WinQueryPointerInfo(many, &pa);
  WinQueryPointerInfo(back, &pb);
  std::vector<ULONG> before = Colours(pa.hbmColor), after = Colours(pb.hbmColor);
  ASSERT_EQ(before.size(), after.size());
  long worst = 0;
  for (std::size_t i = 0; i < before.size(); ++i)
    for (int c = 0; c < 24; c += 8)
      worst = std::max(worst, std::labs(long((before[i] >> c) & 0xFF) - long((after[i] >> c) & 0xFF)));
  EXPECT_LE(worst, 24);
  EXPECT_EQ(Colours(pa.hbmPointer), Colours(pb.hbmPointer));
}

TEST(IconRecord, EntriesMissingFromAnEightBitBlockReadAsBlack) {
  // Each entry has the same non-black colour, so a black pel can only come from an entry the
  // record did not hold.
  std::vector<RGB2> table(256, RGB2{200, 100, 50, 0});
  HPOINTER hptr = MakePointer(Picture{8, 8, 8, table, [](ULONG, ULONG) { return 3; }}, FALSE, 0, 0);
  std::string rec = Record(hptr);
  // Point every pel at entry 250, which a stored block cannot hold.
  const std::size_t bits = 156 + 74 + 8 * 2 * 4 + 836;
  ASSERT_EQ(rec.size(), bits + 64);
  for (std::size_t i = bits; i < rec.size(); ++i) rec[i] = static_cast<char>(250);
  POINTERINFO pi{};
  HPOINTER back = ReadBack(rec);
  ASSERT_TRUE(WinQueryPointerInfo(back, &pi));
  EXPECT_EQ(Colours(pi.hbmColor), std::vector<ULONG>(64, 0));
}

// A pointer drawn from its masks alone is stored with an empty colour header
// and comes back without a colour bitmap.
TEST(IconRecord, PointerWithoutColourBitmap) {
  Picture mask{16, 32, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, [](ULONG x, ULONG y) -> ULONG {
                 return (x + y) % 3 == 0;
               }};
  POINTERINFO pi{};
  pi.fPointer = TRUE;
  pi.xHotspot = 7;
  pi.yHotspot = 8;
  pi.hbmPointer = MakeBitmap(mask);
  HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &pi);
  ASSERT_NE(hptr, NULLHANDLE);
  std::string rec = Record(hptr);
  // Block sizes here follow 68 + 3 * 2^bits: 74 at 1 bit, 116 at 4, 836 at 8. The empty colour
  // header has 0 bits, which gives 68 + 3 = 71 bytes with no colour bits after them.
  EXPECT_EQ(rec.size(), 156u + 74 + 32 * 4 + 71);
  HPOINTER back = ReadBack(rec);
  ASSERT_NE(back, NULLHANDLE);
  POINTERINFO pa{}, pb{};
  WinQueryPointerInfo(hptr, &pa);
  WinQueryPointerInfo(back, &pb);
  EXPECT_EQ(pb.hbmColor, NULLHANDLE);
  EXPECT_EQ(pb.xHotspot, 7);
  EXPECT_EQ(pb.yHotspot, 8);
  EXPECT_EQ(Colours(pa.hbmPointer), Colours(pb.hbmPointer));
}

// Records whose headers give impossible bitmaps or more than 16 MiB are
// refused without allocating; the stream goes on at the record's declared
// end, or stops at the end of the file when that lies beyond it.
TEST(IconRecord, ImpossibleAndCutShortRecordsAreRefused) {
  HPOINTER hptr =
      MakePointer(Picture{32, 32, 4, Sixteen(), [](ULONG x, ULONG) { return x % 16; }}, FALSE, 0, 0);
  const std::string good = Record(hptr);
  const std::size_t ptrHead = 28, clrHead = 92;
  auto with = [&](std::size_t at, ULONG value, int width) {
    std::string r = good;
    std::memcpy(r.data() + at, &value, width);
    return r;
  };
  // Each declared size is worked out from the patched field by the row and block rules. Three bits
  // per pel give a block of 68 + 3 * 8 = 92 bytes and rows of (96 + 31) / 32 * 4 = 12 bytes, 384
  // for 32 rows. UINT64_MAX stands for an end that no test file reaches.
  struct Case {
    const char *what;
    std::string record;
    std::uint64_t declared;  // where the record says it ends
    bool cut;                // the file ends inside the record
  } cases[] = {
      {"mask of zero width", with(ptrHead + 4, 0, 4), 156 + 74 + 0 + 116 + 512, false},
      {"colour of zero height", with(clrHead + 8, 0, 4), 156 + 74 + 256 + 116 + 0, false},
      {"mask of four bits per pel", with(ptrHead + 14, 4, 2), 156 + 116 + 1024 + 116 + 512, false},
      {"colour of three bits per pel", with(clrHead + 14, 3, 2), 156 + 74 + 256 + 92 + 384, false},
      {"two planes", with(clrHead + 12, 2, 2), 156 + 74 + 256 + 116 + 1024, false},
      {"24 bits per pel: a 48 MiB block", with(clrHead + 14, 24, 2),
       156 + 74 + 256 + 68 + 3 * (1ull << 24) + 3072, false},
      {"over 16 MiB of bits", with(clrHead + 8, 0x100000, 4), 156 + 74 + 256 + 116 + 16ull * 0x100000, false},
      {"a width of 2^32 - 1", with(clrHead + 4, 0xFFFFFFFF, 4), UINT64_MAX, false},
      {"cut in the headers", good.substr(0, 100), UINT64_MAX, true},
      {"cut in the colour bits", good.substr(0, 1113), 1114, true},
  };
  for (const Case &c : cases) {
    const std::string bytes = c.cut ? c.record : c.record + "NEXT";
    std::FILE *f = StreamOf(bytes);
    bool complete = true;
    EXPECT_EQ(ReadIconRecord(HWND_DESKTOP, f, &complete), NULLHANDLE) << c.what;
    // Two planes declare 1626 bytes but the file has 1118, so the reader stops at 1118 and reports
    // an incomplete record. Three bits declare 962, so it stops there, in the middle of the old
    // colour bits, with complete still true.
    std::uint64_t expectAt = std::min<std::uint64_t>(c.declared, bytes.size());
    EXPECT_EQ(static_cast<std::uint64_t>(std::ftell(f)), expectAt) << c.what;
    EXPECT_EQ(complete, c.declared <= bytes.size()) << c.what;
    std::fclose(f);
  }
}

class IconRecordsInDataFiles : public ::testing::Test {
 protected:
  void SetUp() override { ReleaseModel(); }
  void TearDown() override { ReleaseModel(); }
  static void Read(const std::string &bytes) {
    std::FILE *f = StreamOf(bytes);
    ReadBinaryData(Content, f);
    EXPECT_EQ(std::ftell(f), static_cast<long>(bytes.size()));
    std::fclose(f);
  }
  static std::string Icon() {
    static const std::string rec = Record(MakePointer(
        Picture{32, 32, 4, Sixteen(), [](ULONG x, ULONG y) { return (x ^ y) % 16; }}, FALSE, 0, 0));
    return rec;
  }
};

TEST_F(IconRecordsInDataFiles, IconsBeforeAnyPageJoinTheCacheInFileOrder) {
  Read(KvFile()
           .Icon("C:\\ICONS\\DISK.ICO", Icon())
           .Page("A", "", "", "a")
           .Item("disk", "", "disk.ico", "", "")
           .Bytes());
  // A second file with no page of its own: its icon goes behind the first one, and its item joins
  // page A from the first read, so the model must not be released in between.
  Read(KvFile().Icon("PRINTER.ICO", Icon()).Item("print", "", "printer.ico", "", "").Bytes());
  ASSERT_NE(top_icon_ptr, nullptr);
  EXPECT_STREQ(top_icon_ptr->name, "C:\\ICONS\\DISK.ICO");
  EXPECT_NE(top_icon_ptr->hPtr, NULLHANDLE);
  ASSERT_NE(top_icon_ptr->next, nullptr);
  EXPECT_EQ(top_icon_ptr->next, icon_ptr);
  EXPECT_STREQ(icon_ptr->name, "PRINTER.ICO");
  EXPECT_EQ(icon_ptr->next, nullptr);
  ASSERT_NE(top_page_ptr, nullptr);
  EXPECT_STREQ(top_page_ptr->items->next->exec, "print");
}

// Embedded icons are made when first asked for: their handles come in file
// order, and each, asked for, is the very pointer the record gives at once.
TEST_F(IconRecordsInDataFiles, AnEmbeddedIconIsMadeWhenAskedAsTheRecordMakesItAtOnce) {
  Read(KvFile().Icon("A.ICO", Icon()).Icon("B.ICO", Icon()).Page("A", "", "", "a").Bytes());
  ASSERT_NE(top_icon_ptr, nullptr);
  ASSERT_NE(top_icon_ptr->next, nullptr);
  const HPOINTER first = top_icon_ptr->hPtr, second = top_icon_ptr->next->hPtr;
  ASSERT_NE(first, NULLHANDLE);
  EXPECT_EQ(second & 0xFFFFF, (first & 0xFFFFF) + 1);  // the next slot of the pointer table
  std::FILE *in = StreamOf(Icon());
  bool complete = false;
  const HPOINTER eager = ReadIconRecord(HWND_DESKTOP, in, &complete);
  std::fclose(in);
  ASSERT_NE(eager, NULLHANDLE);
  auto written = [](HPOINTER h) {
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *out = ::open_memstream(&buffer, &size);
    EXPECT_EQ(WriteIcon(h, out), 1u);
    std::fclose(out);
    // The record after its pointer info, which names the bitmaps' handles.
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes.substr(std::min(bytes.size(), sizeof(POINTERINFO)));
  };
  EXPECT_EQ(written(second), written(eager));
  EXPECT_EQ(written(first), written(eager));
  WinDestroyPointer(eager);
}

TEST_F(IconRecordsInDataFiles, ARefusedIconStillTakesItsPlace) {
  std::string bad = Icon();
  ULONG three = 3;
  std::memcpy(bad.data() + 92 + 14, &three, 2);  // three bits per pel: 92-byte block, 384 bytes of bits
  // The record is resized to exactly what its altered header declares, 962 bytes, so it is refused
  // but complete and the page after it is still found.
  bad.resize(156 + 74 + 256 + 92 + 384);
  Read(KvFile().Icon("BAD.ICO", bad).Page("A", "", "", "a").Bytes());
  ASSERT_NE(top_icon_ptr, nullptr);
  EXPECT_EQ(top_icon_ptr->hPtr, NULLHANDLE);
  ASSERT_NE(top_page_ptr, nullptr);
  EXPECT_STREQ(top_page_ptr->title, "A");
}

TEST_F(IconRecordsInDataFiles, AnIconRecordCutShortEndsTheFileWithoutAnEntry) {
  KvFile file;
  file.Page("A", "", "", "a").Icon("DISK.ICO", Icon()).Item("after", "", "", "", "");
  const std::string &bytes = file.Bytes();
  // The icon record lies between these two offsets, so the first cut leaves none of its bytes and
  // the last one all but the final byte.
  const std::size_t iconStart = file.Ends()[1], iconEnd = file.Ends()[2];
  for (std::size_t cut = iconStart; cut < iconEnd; ++cut) {
    // Called by hand because each pass needs an empty model; the framework runs it only once per
    // test.
    SetUp();
    Read(bytes.substr(0, cut));
    EXPECT_EQ(top_icon_ptr, nullptr) << "cut after " << cut;
    ASSERT_NE(top_page_ptr, nullptr);
    EXPECT_EQ(top_page_ptr->items, nullptr);
  }
  SetUp();
  Read(bytes.substr(0, iconEnd));
  EXPECT_NE(top_icon_ptr, nullptr);
}

}  // namespace
