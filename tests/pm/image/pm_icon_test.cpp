/*
 * Checks that pictures encoded as PM icon files decode unchanged, that older layouts can be read
 * and that damaged files are refused. The round-trip tests build pictures in memory with Sample,
 * encode them, decode the bytes and compare the result with ExpectSamePicture. The refusal cases
 * damage a well-formed encoded file, many of them at fixed offsets that hold only while the
 * encoder keeps its header layout. The last test takes one file down two paths, decoded pels and
 * raw scan lines, and expects the same packed pointer picture from both.
 */
#include "icon_files.h"
#include "image/byte_view.h"
#include "image/icon_decode.h"
#include "image/pm_icon_decode.h"
#include "image/pm_icon_encode.h"
#include "gpi/pointer_picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace icon_files;
using pm::IconImage;
using pm::MakePel;

// A picture whose pels tell their position apart, with transparent and inverted corners.
IconImage Sample(LONG cx, LONG cy, USHORT bitCount) {
  IconImage image = Picture(cx, cy, bitCount, [&](LONG x, LONG y) {
    if (bitCount == 1) return (x + y) % 2 ? MakePel(255, 255, 255) : MakePel(0, 0, 0);
    // Four steps each way give at most 4 * 4 = 16 colours, just what 4 bits can hold; the 8-bit
    // branch likewise gives at most 16 * 16 = 256. Another shown colour would make the encoder
    // refuse the picture.
    if (bitCount == 4) return MakePel(static_cast<BYTE>(x % 4 * 80), static_cast<BYTE>(y % 4 * 80), 9);
    if (bitCount == 8) return MakePel(static_cast<BYTE>(x % 16 * 16), static_cast<BYTE>(y % 16 * 16), 3);
    return MakePel(static_cast<BYTE>(x * 7), static_cast<BYTE>(y * 5), static_cast<BYTE>(x ^ y));
  });
  image.andMask[image.Index(0, 0)] = 1;  // transparent
  // Pels under a set AND bit are 0 because the decoder returns 0 there, and the round-trip
  // comparison covers hidden pels too.
  image.pels[image.Index(0, 0)] = 0;
  image.andMask[image.Index(cx - 1, cy - 1)] = 1;  // inverted
  image.xorMask[image.Index(cx - 1, cy - 1)] = 1;
  image.pels[image.Index(cx - 1, cy - 1)] = 0;
  return image;
}

// The ASSERT lines leave only this helper, not the calling test; they stand first because masks
// and pels of different sizes are not worth comparing. Hidden pels count as well, so both pictures
// must hold the same value under their masks.
void ExpectSamePicture(const IconImage &a, const IconImage &b) {
  ASSERT_EQ(a.cx, b.cx);
  ASSERT_EQ(a.cy, b.cy);
  EXPECT_EQ(a.bitCount, b.bitCount);
  EXPECT_EQ(a.fPointer, b.fPointer);
  EXPECT_EQ(a.xHotspot, b.xHotspot);
  EXPECT_EQ(a.yHotspot, b.yHotspot);
  EXPECT_EQ(a.cxDisplay, b.cxDisplay);
  EXPECT_EQ(a.andMask, b.andMask);
  EXPECT_EQ(a.xorMask, b.xorMask);
  EXPECT_EQ(a.pels, b.pels);
}

TEST(PmIconFile, EncodedMembersDecodeToTheSamePictures) {
  // The odd sizes bring in line padding, since bitmap lines are filled up to four bytes: 7 pels at
  // 24 bits take 21 bytes and are stored in 24, and a 5-pel mask line takes one byte and is stored
  // in four.
  std::vector<IconImage> members = {Sample(32, 32, 4), Sample(40, 40, 4), Sample(40, 40, 8), Sample(20, 20, 1),
                                    Sample(7, 3, 24), Sample(5, 5, 1)};
  // A two-colour picture that is not black and white needs a colour bitmap.
  for (pm::Pel &p : members.back().pels)
    if (p == MakePel(255, 255, 255)) p = MakePel(200, 0, 0);
  // Only this member gets a display size, so a value carried over to its neighbours would show in
  // the comparison.
  members[1].cxDisplay = 1024;
  members[1].cyDisplay = 768;
  const auto file = pm::EncodePmIconFile(members);
  ASSERT_TRUE(file) << file.error;
  const auto decoded = pm::DecodeIconFile(file.bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  ASSERT_EQ(decoded.images.size(), members.size());
  // Members are compared by index, so the decoder must also keep the order of the file.
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSamePicture(decoded.images[i], members[i]);
  }
}

TEST(PmIconFile, PointerKeepsItsHotSpotAndKind) {
  IconImage pointer = Sample(16, 16, 4);
  pointer.fPointer = TRUE;
  // The two coordinates differ, so a swap of x and y would be noticed.
  pointer.xHotspot = 3;
  pointer.yHotspot = 12;
  const auto file = pm::EncodePmIconFile(std::span(&pointer, 1));
  ASSERT_TRUE(file);
  // The array header takes the first 14 bytes, so the member's own type starts at byte 14; CP
  // marks a colour pointer.
  EXPECT_EQ(static_cast<char>(file.bytes[14]), 'C');
  EXPECT_EQ(static_cast<char>(file.bytes[15]), 'P');
  const auto decoded = pm::DecodePmIconFile(file.bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  ExpectSamePicture(decoded.images.at(0), pointer);
}

TEST(PmIconFile, EncoderRefusesMoreColoursThanTheBitCountHolds) {
  // Five columns and four rows of distinct colours make 20, over the 16 that 4 bits can hold.
  IconImage image = Picture(5, 4, 4, [](LONG x, LONG y) { return MakePel(static_cast<BYTE>(x), static_cast<BYTE>(y), 0); });
  EXPECT_FALSE(pm::EncodePmIconFile(std::span(&image, 1)));
  // The same 20 colours fit into the 256 of 8 bits, so the refusal above came from the count and
  // not from the picture.
  image.bitCount = 8;
  EXPECT_TRUE(pm::EncodePmIconFile(std::span(&image, 1)));
  image.bitCount = 2;
  EXPECT_FALSE(pm::EncodePmIconFile(std::span(&image, 1)));
}

TEST(PmIconFile, OldFormSingleMemberWithoutArray) {
  // This goes through the general DecodeIconFile, which has to recognise a file that starts with
  // the member itself.
  const auto decoded = pm::DecodeIconFile(OldFormMonochromeIcon());
  ASSERT_TRUE(decoded) << decoded.error;
  ASSERT_EQ(decoded.images.size(), 1u);
  const IconImage &icon = decoded.images[0];
  EXPECT_EQ(icon.cx, 8);
  EXPECT_EQ(icon.cy, 8);
  EXPECT_EQ(icon.bitCount, 1);
  EXPECT_EQ(icon.xHotspot, 3);
  EXPECT_EQ(icon.yHotspot, 4);
  // Bottom row: AND set, inverted on the left (XOR set), transparent on the right.
  EXPECT_EQ(icon.andMask[icon.Index(1, 0)], 1);
  EXPECT_EQ(icon.xorMask[icon.Index(1, 0)], 1);
  EXPECT_EQ(icon.andMask[icon.Index(6, 0)], 1);
  EXPECT_EQ(icon.xorMask[icon.Index(6, 0)], 0);
  // Above it: shown, white where XOR is set and black elsewhere.
  EXPECT_EQ(icon.andMask[icon.Index(1, 5)], 0);
  EXPECT_EQ(icon.pels[icon.Index(1, 5)], MakePel(255, 255, 255));
  EXPECT_EQ(icon.pels[icon.Index(6, 5)], MakePel(0, 0, 0));
}

TEST(PmIconFile, OldFormColourMemberReadsThreeByteColourEntries) {
  const auto decoded = pm::DecodeIconFile(OldFormColorIcon());
  ASSERT_TRUE(decoded) << decoded.error;
  const IconImage &icon = decoded.images.at(0);
  ASSERT_EQ(icon.cx, 2);
  ASSERT_EQ(icon.cy, 2);
  EXPECT_EQ(icon.bitCount, 4);
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 2; ++x) {
      // The index runs 1, 2 in the bottom row and 3, 4 above it. Pel (1, 1) therefore expects 4,
      // 8, 12: the three channels differ, so a swapped channel or a step of four bytes between
      // entries gives a wrong colour.
      const BYTE i = static_cast<BYTE>(1 + x + 2 * y);
      EXPECT_EQ(icon.pels[icon.Index(x, y)], MakePel(i, static_cast<BYTE>(2 * i), static_cast<BYTE>(3 * i)));
      EXPECT_EQ(icon.andMask[icon.Index(x, y)], 0);
    }
}

TEST(PmIconFile, PlainBitmapMembersAreSkipped) {
  IconImage icon = Sample(8, 8, 4);
  auto file = pm::EncodePmIconFile(std::span(&icon, 1)).bytes;
  // Put a BM member in front: a BA header whose member type is BM, linking to the icon.
  Bytes bitmap;
  PutText(bitmap, "BA");
  Put32(bitmap, 92);
  Put32(bitmap, 0);  // patched below
  Put32(bitmap, 0);
  PutText(bitmap, "BM");
  // These 12 bytes only complete the 14-byte file header. No bitmap header follows, so the decoder
  // has to pass over the member by its type, without reading its picture.
  for (int i = 0; i < 12; ++i) Put8(bitmap, 0);
  const std::size_t shift = bitmap.size();
  // The link at byte 6 of the array header is the file offset of the next one. It is 28 here, the
  // 14 bytes of the array header plus the 14 of the bitmap's file header.
  Set32(bitmap, 6, static_cast<std::uint32_t>(shift));
  // Every offset in the icon file moves by the inserted bytes.
  Set32(file, 24, static_cast<std::uint32_t>(*pm::ByteView(file).U32(24) + shift));
  // Bytes 24 and 110 hold where the mask bits and the colour bits start, counted from the
  // beginning of the file. The link in the icon's own array header stays as it is, since no member
  // follows.
  Set32(file, 110, static_cast<std::uint32_t>(*pm::ByteView(file).U32(110) + shift));
  bitmap.insert(bitmap.end(), file.begin(), file.end());
  const auto decoded = pm::DecodePmIconFile(bitmap);
  ASSERT_TRUE(decoded) << decoded.error;
  ASSERT_EQ(decoded.images.size(), 1u);
  ExpectSamePicture(decoded.images[0], icon);
}

// Offsets in an encoded single-member CI file: BA header at 0, the mask's file
// header at 14 and bitmap header at 28, the colour bitmap's at 100 and 114.
constexpr std::size_t kMaskOffBits = 24, kMaskCbFix = 28, kMaskCx = 32, kMaskCy = 36, kMaskPlanes = 40,
                      kMaskBitCount = 42, kMaskCompression = 44;
// Fields lie at the same distance in both halves: the bits offset is 10 bytes into a file header
// (14 + 10 = 24, 100 + 10 = 110) and the bit count 14 bytes into a bitmap header (28 + 14 = 42,
// 114 + 14 = 128).
constexpr std::size_t kColorType = 100, kColorOffBits = 110, kColorCx = 118, kColorBitCount = 128,
                      kColorClrUsed = 146;

TEST(PmIconFile, MalformedFilesAreRefused) {
  IconImage icon = Sample(32, 32, 4);
  const Bytes good = pm::EncodePmIconFile(std::span(&icon, 1)).bytes;
  // The undamaged file must decode, or the refusals below would prove nothing about the damage.
  ASSERT_TRUE(pm::DecodePmIconFile(good));
  IconImage second = Sample(16, 16, 4);
  const IconImage pair[] = {icon, second};
  const Bytes twoMembers = pm::EncodePmIconFile(pair).bytes;

  // The base is held by pointer, so good and twoMembers must outlive the table; the function
  // changes a copy and not the base.
  struct Case {
    const char *what;
    std::function<void(Bytes &)> spoil;
    const Bytes *base;
  };
  // The numbers follow from a 32 by 32 picture at 4 bits. The mask bitmap holds the AND and XOR
  // halves, 64 lines of 4 bytes or 256 bytes, so keeping 200 cuts it short; an odd height of 63
  // cannot be halved; and 17 colours are one more than 4 bits can number.
  const Case cases[] = {
      {"empty file", [](Bytes &b) { b.clear(); }, &good},
      {"array header cut short", [](Bytes &b) { b.resize(10); }, &good},
      {"bitmap header cut short", [](Bytes &b) { b.resize(40); }, &good},
      {"zero width", [](Bytes &b) { Set32(b, kMaskCx, 0); }, &good},
      {"zero height", [](Bytes &b) { Set32(b, kMaskCy, 0); }, &good},
      {"huge height", [](Bytes &b) { Set32(b, kMaskCy, 0x7FFFFFFE); }, &good},
      {"huge width", [](Bytes &b) { Set32(b, kMaskCx, 0xFFFFFFFF); }, &good},
      {"over the side bound",
       [](Bytes &b) {
         Set32(b, kMaskCx, 1025);
         // The mask is twice as high as the picture, so 2050 stands for 1025 lines and the
         // odd-height rule does not come into play.
         Set32(b, kMaskCy, 2050);
       },
       &good},
      {"odd mask height", [](Bytes &b) { Set32(b, kMaskCy, 63); }, &good},
      {"mask not monochrome", [](Bytes &b) { Set16(b, kMaskBitCount, 4); }, &good},
      {"bad colour bit count", [](Bytes &b) { Set16(b, kColorBitCount, 3); }, &good},
      {"32-bit colour bitmap", [](Bytes &b) { Set16(b, kColorBitCount, 32); }, &good},
      {"two planes", [](Bytes &b) { Set16(b, kMaskPlanes, 2); }, &good},
      {"header length too long", [](Bytes &b) { Set32(b, kMaskCbFix, 200); }, &good},
      {"header length too short", [](Bytes &b) { Set32(b, kMaskCbFix, 8); }, &good},
      {"compressed", [](Bytes &b) { Set32(b, kMaskCompression, 1); }, &good},
      {"more colours than bits", [](Bytes &b) { Set32(b, kColorClrUsed, 17); }, &good},
      {"colour and mask differ in size", [](Bytes &b) { Set32(b, kColorCx, 31); }, &good},
      {"colour header missing", [](Bytes &b) { b[kColorType] = std::byte{'X'}; }, &good},
      {"mask bits past the end", [](Bytes &b) { Set32(b, kMaskOffBits, static_cast<std::uint32_t>(b.size())); }, &good},
      {"colour bits far past the end", [](Bytes &b) { Set32(b, kColorOffBits, 0xFFFFFFF0); }, &good},
      {"colour bits cut short by one byte", [](Bytes &b) { b.pop_back(); }, &good},
      {"mask cut short", [](Bytes &b) { b.resize(*pm::ByteView(b).U32(kMaskOffBits) + 200); }, &good},
      {"unknown member type", [](Bytes &b) { b[14] = std::byte{'Q'}; }, &good},
      {"not an icon at all", [](Bytes &b) { b[0] = std::byte{'Z'}; }, &good},
      {"member linking to itself",
       [](Bytes &b) {
         // The first header's link gives the offset of the second array header. Writing that
         // offset into the second header's own link makes a ring, which a decoder that merely
         // followed links would never leave.
         const std::uint32_t at = *pm::ByteView(b).U32(6);
         Set32(b, at + 6, at);
       },
       &twoMembers},
  };
  for (const Case &c : cases) {
    Bytes b = *c.base;
    c.spoil(b);
    // The general decoder is used, so a damaged file must not be accepted as some other picture
    // format either.
    EXPECT_FALSE(pm::DecodeIconFile(b)) << c.what;
  }
}

}  // namespace

// The pointer picture packed from the file's scan lines is the one packed from
// the decoded pels, also where the bits under hidden pels, the padding of the
// lines and the colour indexes are arbitrary.
TEST(PmIconFile, LinesPackAsTheDecodedPels) {
  // All 1600 pels differ in colour, more than a palette of 256 can hold, while the 7 by 3 sample
  // at 24 bits has 21 at most.
  IconImage many = Picture(40, 40, 24, [](LONG x, LONG y) {
    return MakePel(static_cast<BYTE>(x * 6), static_cast<BYTE>(y * 6), static_cast<BYTE>(x * y));
  });
  // A width of 33 goes one bit past a 32-bit boundary, so each mask line takes 8 bytes and ends in
  // 31 padding bits.
  IconImage mono = Sample(33, 9, 1);
  mono.fPointer = TRUE;
  mono.xHotspot = 4;
  const IconImage members[] = {Sample(40, 40, 4), Sample(40, 40, 8), Sample(7, 3, 24), Sample(5, 5, 1), mono, many};
  std::uint32_t seed = 12345;
  // A fixed seed gives the same bytes in each run, so a failure can be repeated. The comma first
  // advances the seed, then takes bits 16 to 23 of it.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, static_cast<BYTE>(seed >> 16); };
  for (const IconImage &member : members) {
    for (bool scrambled : {false, true}) {
      SCOPED_TRACE(testing::Message() << member.cx << "x" << member.cy << " at " << member.bitCount
                                      << (scrambled ? ", bits scrambled" : ""));
      Bytes file = pm::EncodePmIconFile(std::span(&member, 1)).bytes;
      ASSERT_FALSE(file.empty());
      // Every header comes before the first member's mask bits.
      if (scrambled)
        for (std::size_t i = *pm::ByteView(file).U32(kMaskOffBits); i < file.size(); ++i) file[i] = std::byte{next()};
      // Both calls get the same choice, so that they settle on the same member.
      const pm::MemberChoice choice{member.cx, member.cx};
      const auto decoded = pm::DecodePmIconFile(file, choice);
      const auto lines = pm::ChoosePmIconLines(file, choice);
      ASSERT_TRUE(decoded) << decoded.error;
      ASSERT_TRUE(lines);
      const IconImage &image = decoded.images.at(0);
      EXPECT_EQ(lines->bitCount, image.bitCount);
      EXPECT_EQ(lines->fPointer, image.fPointer);
      EXPECT_EQ(lines->xHotspot, image.xHotspot);
      pm::PointerPicture fromPels, fromLines;
      fromPels.Pack(image.cx, image.cy, image.andMask, image.xorMask, image.pels);
      fromLines.PackLines(pm::ScanLinePicture{lines->cx, lines->cy, lines->andLines, lines->xorLines, lines->maskStride,
                                              lines->colorLines, lines->colorStride, lines->bitCount, lines->colors});
      EXPECT_EQ(fromLines.ColorBits(), fromPels.ColorBits());
      EXPECT_EQ(fromLines.ShownColors(), fromPels.ShownColors());
      EXPECT_EQ(fromLines.Palette(), fromPels.Palette());
      for (LONG y = 0; y < image.cy; ++y)
        for (LONG x = 0; x < image.cx; ++x) {
          ASSERT_EQ(fromLines.And(x, y), fromPels.And(x, y)) << x << "," << y;
          ASSERT_EQ(fromLines.Xor(x, y), fromPels.Xor(x, y)) << x << "," << y;
          // Colour is compared only where the AND bit is clear: scrambled colour bits under a
          // hidden pel have no meaning, and the two paths may differ there.
          if (!fromPels.And(x, y)) {
            ASSERT_EQ(fromLines.Color(x, y), fromPels.Color(x, y)) << x << "," << y;
          }
        }
    }
  }
}
