/*
 * Checks the PNG and Windows icon decoders against small files made in memory. Bitmap members,
 * directories and bare PNG chunks are put together byte by byte with the icon_files helpers, while
 * complete PNG images come from WritePng through PngOf, which makes those tests round trips. Tests
 * of good input compare decoded sizes, pels, masks or hot spots with what the builder put in.
 * Tests of bad input damage a good file or build a broken one and expect the decode to fail. The
 * last two tests look at the chunk walk and at the error texts it gives.
 */
#include "icon_files.h"
#include "image/ico_decode.h"
#include "image/icon_decode.h"
#include "image/png_chunks.h"
#include "image/png_read.h"
#include "image/png_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

using namespace icon_files;
using pm::MakePel;

// WritePng takes a path, so the image goes through a temporary file that is read back and then
// removed. The running test's name is part of the file name, which keeps different tests apart
// when they run in parallel processes. GoogleTest's current_test_info() is null outside a running
// test, so call this from a test body.
Bytes PngOf(const pm::Surface &surface) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ico_png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
  EXPECT_TRUE(pm::WritePng(surface, path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  // std::byte has no implicit conversion from char, hence the raw copy into a second vector.
  Bytes bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

// Red tells the column and green the row, so swapped or flipped pels show up in a comparison. The
// casts wrap from x = 26 and y = 13 (both give 260); the sizes used here go up to 6 x 6, where the
// largest values are 50 and 100.
pm::Surface Gradient(LONG cx, LONG cy) {
  pm::Surface s(cx, cy);
  for (LONG y = 0; y < cy; ++y)
    for (LONG x = 0; x < cx; ++x) s.At(x, y) = MakePel(static_cast<BYTE>(x * 10), static_cast<BYTE>(y * 20), 77);
  return s;
}

TEST(PngImage, DecodesPelsBottomRowFirstAndOpaque) {
  const pm::Surface surface = Gradient(5, 3);
  const auto decoded = pm::DecodeIconFile(PngOf(surface));
  ASSERT_TRUE(decoded) << decoded.error;
  const pm::IconImage &image = decoded.images.at(0);
  ASSERT_EQ(image.cx, 5);
  ASSERT_EQ(image.cy, 3);
  EXPECT_EQ(image.bitCount, 32);
  for (LONG y = 0; y < 3; ++y)
    for (LONG x = 0; x < 5; ++x) {
      // Each side uses its own index function, so the same (x, y) has to name the same pel in the
      // surface and in the icon image, whatever row order each one stores.
      EXPECT_EQ(image.pels[image.Index(x, y)], surface.At(x, y)) << x << "," << y;
      EXPECT_EQ(image.alpha[image.Index(x, y)], 255);
      EXPECT_EQ(image.andMask[image.Index(x, y)], 0);
    }
}

TEST(PngImage, MalformedImagesAreRefused) {
  const Bytes good = PngOf(Gradient(4, 4));
  struct Case {
    const char *what;
    Bytes bytes;
  };
  Bytes truncated = good;
  // The closing IEND chunk takes 12 bytes, so cutting 20 also takes the last 8 bytes of the chunk
  // before it.
  truncated.resize(good.size() - 20);
  Bytes badCrc = good;
  // The signature takes 8 bytes, the header chunk's length and type 8 more and its data 13, so
  // byte 29 is the first byte of the header's checksum. The header fields themselves stay intact.
  badCrc[29] ^= std::byte{1};
  const Case cases[] = {
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"header cut short", Bytes(good.begin(), good.begin() + 20)},
      {"header checksum wrong", badCrc},
      {"image data cut short", truncated},
      {"no image data", PngWithoutPels(4, 4)},
      {"zero width", PngWithoutPels(0, 4)},
      {"wider than the bound", PngWithoutPels(1025, 1)},
      {"huge", PngWithoutPels(0x7FFFFFFF, 0x7FFFFFFF)},
  };
  for (const Case &c : cases) EXPECT_FALSE(pm::DecodePng(c.bytes)) << c.what;
}

TEST(IcoFile, DecodesPalettedMembersWithTheirAndMask) {
  const auto decoded = pm::DecodeIconFile(IcoFile({IcoBitmapMember(4)}));
  ASSERT_TRUE(decoded) << decoded.error;
  const pm::IconImage &image = decoded.images.at(0);
  ASSERT_EQ(image.cx, 4);
  ASSERT_EQ(image.cy, 2);
  EXPECT_EQ(image.bitCount, 4);
  EXPECT_TRUE(image.alpha.empty());
  EXPECT_EQ(image.andMask[image.Index(0, 0)], 1);
  // The member gives this pel colour index 0, whose table entry is (0, 0, 255). Expecting 0 checks
  // that a pel under the AND mask comes out black instead of keeping its table colour.
  EXPECT_EQ(image.pels[image.Index(0, 0)], 0u);
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 4; ++x) {
      if (x == 0 && y == 0) continue;
      const unsigned i = static_cast<unsigned>(x + 4 * y);
      EXPECT_EQ(image.andMask[image.Index(x, y)], 0);
      // The file holds index x + 4y, so pel (1, 1) has index 5 and must come out as (80, 0, 175).
      EXPECT_EQ(image.pels[image.Index(x, y)], MakePel(static_cast<BYTE>(16 * i), 0, static_cast<BYTE>(255 - 16 * i)));
    }
}

// Row 1 is tested because its AND bits are clear in the file: a set mask there can have come from
// the alpha alone. The alphas are 10, 70, 130 and 190, so with the limit at 128 the mask must read
// 1, 1, 0, 0. The colours are expected unchanged even where the mask is set.
TEST(IcoFile, AlphaDecidesOverTheAndMaskIn32BitMembers) {
  const auto decoded = pm::DecodeIcoFile(IcoFile({IcoBitmapMember(32)}));
  ASSERT_TRUE(decoded) << decoded.error;
  const pm::IconImage &image = decoded.images.at(0);
  for (LONG x = 0; x < 4; ++x) {
    const BYTE alpha = static_cast<BYTE>(60 * x + 10);
    EXPECT_EQ(image.alpha[image.Index(x, 1)], alpha);
    EXPECT_EQ(image.andMask[image.Index(x, 1)], alpha < 128 ? 1 : 0);
    EXPECT_EQ(image.pels[image.Index(x, 1)], MakePel(static_cast<BYTE>(x), 1, 7));
  }
}

TEST(IcoFile, PngMembersAndCursorHotSpots) {
  const Bytes png = PngOf(Gradient(6, 6));
  // Type 2 marks a cursor file, in which the two directory fields that otherwise hold planes and
  // bit count hold the hot spot.
  const auto decoded = pm::DecodeIcoFile(IcoFile({IcoBitmapMember(4), png}, 2, {{1, 0}, {5, 2}}));
  ASSERT_TRUE(decoded) << decoded.error;
  ASSERT_EQ(decoded.images.size(), 2u);
  EXPECT_TRUE(decoded.images[0].fPointer);
  EXPECT_EQ(decoded.images[0].xHotspot, 1);
  EXPECT_EQ(decoded.images[0].yHotspot, 1);  // counted from the top in the file
  EXPECT_EQ(decoded.images[1].cx, 6);
  EXPECT_EQ(decoded.images[1].xHotspot, 5);
  // The file counts 2 rows from the top of a picture 6 high, so the row from the bottom is 6 - 1 -
  // 2 = 3. The first member, 2 high with hot spot row 0, gives 1 in the same way.
  EXPECT_EQ(decoded.images[1].yHotspot, 3);
}

// Offsets in IcoFile({IcoBitmapMember(4)}): the directory entry at 6, the member at 22.
constexpr std::size_t kEntryBytes = 6 + 8, kEntryOffset = 6 + 12, kMember = 22;

TEST(IcoFile, MalformedFilesAreRefused) {
  const Bytes good = IcoFile({IcoBitmapMember(4)});
  // The undamaged file must decode, or the refusals below would prove nothing about the damaged
  // fields.
  ASSERT_TRUE(pm::DecodeIcoFile(good));
  struct Case {
    const char *what;
    // Damages a copy of the good file in place; it may also change the file's length.
    std::function<void(Bytes &)> spoil;
  };
  const Case cases[] = {
      {"not reserved", [](Bytes &b) { Set16(b, 0, 1); }},
      {"bad type", [](Bytes &b) { Set16(b, 2, 3); }},
      {"no members", [](Bytes &b) { Set16(b, 4, 0); }},
      {"directory cut short", [](Bytes &b) { Set16(b, 4, 40); }},
      {"member offset past the end", [](Bytes &b) { Set32(b, kEntryOffset, 0xFFFFFF00); }},
      {"member size past the end", [](Bytes &b) { Set32(b, kEntryBytes, 0xFFFFFFFF); }},
      {"member of no bytes", [](Bytes &b) { Set32(b, kEntryBytes, 0); }},
      {"header too short", [](Bytes &b) { Set32(b, kMember, 12); }},
      {"header longer than the member", [](Bytes &b) { Set32(b, kMember, 4000); }},
      {"zero width", [](Bytes &b) { Set32(b, kMember + 4, 0); }},
      {"negative width", [](Bytes &b) { Set32(b, kMember + 4, 0xFFFFFFFC); }},
      {"negative height", [](Bytes &b) { Set32(b, kMember + 8, 0xFFFFFFFC); }},
      {"odd height", [](Bytes &b) { Set32(b, kMember + 8, 3); }},
      {"huge", [](Bytes &b) {
         // Both values are positive and the height is even, so the sign and parity rules don't
         // apply. At 4 bits per pel a row would have 2^32 bits, which wraps to 0 in 32-bit
         // arithmetic.
         Set32(b, kMember + 4, 0x40000000);
         Set32(b, kMember + 8, 0x40000000);
       }},
      {"over the side bound", [](Bytes &b) { Set32(b, kMember + 4, 1025); }},
      {"two planes", [](Bytes &b) { Set16(b, kMember + 12, 2); }},
      {"bad bit count", [](Bytes &b) { Set16(b, kMember + 14, 3); }},
      {"16 bits per pel", [](Bytes &b) { Set16(b, kMember + 14, 16); }},
      {"compressed", [](Bytes &b) { Set32(b, kMember + 16, 2); }},
      {"more colours than bits", [](Bytes &b) { Set32(b, kMember + 32, 17); }},
      {"colour table cut short",
       [](Bytes &b) {
         // Leaves the 40-byte header and 30 of the colour table's 64 bytes. The directory entry is
         // set to the same 70 bytes, so the member still fits the file and the short table is what
         // is wrong.
         b.resize(kMember + 40 + 30);
         Set32(b, kEntryBytes, 70);
       }},
      {"AND mask cut short",
       [](Bytes &b) {
         b.pop_back();
         Set32(b, kEntryBytes, static_cast<std::uint32_t>(b.size() - kMember));
       }},
      {"bad PNG member", [](Bytes &b) {
         b.resize(kMember);
         const Bytes png = PngWithoutPels(8, 8);
         b.insert(b.end(), png.begin(), png.end());
         // The entry must give the new member's size; otherwise the case could fail over the size
         // and never reach the PNG data.
         Set32(b, kEntryBytes, static_cast<std::uint32_t>(png.size()));
       }},
  };
  for (const Case &c : cases) {
    Bytes b = good;
    c.spoil(b);
    EXPECT_FALSE(pm::DecodeIconFile(b)) << c.what;
  }
}

}  // namespace

namespace {

using namespace icon_files;

// An image whose sPLT chunk claims 0x73737373 bytes in a file of 106: libpng
// allocated and zeroed all of them before it found the data missing.
Bytes ChunkClaimingMoreThanTheFile() {
  Bytes b = PngWithoutPels(16, 16);
  // What remains is 33 bytes. The claimed length and the type bring it to 41, so just 65 bytes of
  // chunk data follow up to byte 106, with no checksum.
  b.resize(8 + 25);  // signature and header
  PutBE32(b, 0x73737373);
  PutText(b, "sPLTss");
  while (b.size() < 106) Put8(b, 's');
  return b;
}

// Inserts right behind the header chunk, which ends at byte 33. With repeated calls the chunk
// added last therefore comes first. PutChunk computes a valid checksum, so the chunk is well
// formed whatever its type.
Bytes WithChunkBeforePels(Bytes png, const char *type, const Bytes &data) {
  Bytes chunk;
  PutChunk(chunk, type, data);
  png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
  return png;
}

TEST(PngImage, ChunksAreWalkedBeforeLibpngAllocatesForThem) {
  const Bytes claim = ChunkClaimingMoreThanTheFile();
  ASSERT_EQ(claim.size(), 106u);
  const auto plain = pm::DecodePng(claim);
  EXPECT_FALSE(plain);
  EXPECT_EQ(plain.error, "bad PNG image: chunk sPLT runs past the end of the file");
  const auto member = pm::DecodeIconFile(IcoFile({claim}));
  // The PNG decoder's message must come through the icon file decoder unchanged.
  EXPECT_EQ(member.error, plain.error);

  const Bytes wide = PngWithoutPels(4096, 1);
  EXPECT_EQ(pm::WalkPngChunks(wide).error, "image too large");
  Bytes notFirst = PngWithoutPels(4, 4);
  notFirst = WithChunkBeforePels(notFirst, "tEXt", Bytes(4, std::byte{'a'}));
  // Swaps two whole chunks: the 25-byte header and the tEXt chunk of 4 + 4 + 4 + 4 = 16 bytes.
  // Both keep valid checksums, so their order is the one thing wrong.
  std::rotate(notFirst.begin() + 8, notFirst.begin() + 8 + 25, notFirst.begin() + 8 + 25 + 16);
  EXPECT_EQ(pm::WalkPngChunks(notFirst).error, "bad PNG image: no header chunk first");
}

TEST(PngImage, OnlyChunksThatShapeThePelsReachLibpng) {
  const Bytes good = PngOf(Gradient(3, 2));
  Bytes decorated = WithChunkBeforePels(good, "tEXt", Bytes(8, std::byte{'t'}));
  decorated = WithChunkBeforePels(decorated, "zTXt", Bytes(8, std::byte{0}));
  decorated = WithChunkBeforePels(decorated, "sPLT", Bytes(9, std::byte{1}));
  decorated = WithChunkBeforePels(decorated, "quUx", Bytes(3, std::byte{2}));
  const pm::PngChunkWalk walk = pm::WalkPngChunks(decorated);
  ASSERT_EQ(walk.error, "");
  // Equality byte for byte also relies on WritePng writing no chunk that the walk drops. If the
  // writer gains such a chunk, this line fails although the walk still works.
  EXPECT_EQ(walk.image, good);
  const auto decoded = pm::DecodePng(decorated);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.images.at(0).pels, pm::DecodePng(good).images.at(0).pels);
}

}  // namespace
