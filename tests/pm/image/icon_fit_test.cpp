#include "icon_files.h"
#include "image/icon_decode.h"
#include "image/icon_fit.h"
#include "image/pm_icon_encode.h"

#include <gtest/gtest.h>

namespace {

using icon_files::Picture;
using pm::IconImage;
using pm::MakePel;

// The picture is the same for all members, leaving side and bit count as the only differences
// between them.
IconImage Member(LONG side, USHORT bitCount) {
  return Picture(side, side, bitCount, [](LONG, LONG) { return MakePel(1, 2, 3); });
}

// With enlarge above 1, of the smaller members the one that fills most of the
// size when enlarged by whole factors wins: at four times the scale the one
// of twice the scale-1 size doubled, not the one of three times it centred.
TEST(ChooseIconMember, PrefersTheExactSizeThenLargerThenSmallerThenMoreColours) {
  struct Case {
    std::vector<std::pair<LONG, USHORT>> members;
    LONG size;
    std::size_t expected;
    LONG enlarge = 1;
  };
  const std::vector<std::pair<LONG, USHORT>> scaled = {{32, 4}, {40, 4}, {80, 24}, {120, 24}};
  const Case cases[] = {
      {{{32, 4}, {40, 4}, {20, 1}, {16, 1}}, 40, 1},
      {{{32, 4}, {40, 4}, {20, 1}, {16, 1}}, 32, 0},
      {{{40, 4}, {40, 8}, {40, 1}}, 40, 1},
      {{{16, 1}, {64, 4}, {48, 4}, {256, 32}}, 40, 2},
      {{{16, 8}, {20, 1}, {24, 4}}, 40, 2},
      {{{24, 4}, {256, 32}}, 32, 1},
      {scaled, 40, 1, 1},  {scaled, 80, 2, 2},  {scaled, 120, 3, 3}, {scaled, 64, 2, 2},
      {scaled, 160, 2, 4}, {scaled, 200, 1, 5}, {scaled, 160, 3, 1},
      {{{32, 4}, {40, 4}, {20, 1}, {16, 1}}, 80, 1, 2},
      {{{32, 4}, {40, 4}, {20, 1}, {16, 1}}, 64, 0, 2},
  };
  for (const Case &c : cases) {
    std::vector<IconImage> members;
    for (auto [side, bits] : c.members) members.push_back(Member(side, bits));
    EXPECT_EQ(pm::ChooseIconMember(members, c.size, c.enlarge) - members.data(), static_cast<std::ptrdiff_t>(c.expected))
        << "size " << c.size << " enlarged up to " << c.enlarge << ", first member " << c.members[0].first;
  }
  EXPECT_EQ(pm::ChooseIconMember({}, 40), nullptr);
}

// Decoding only the wanted member gives the very picture that decoding every
// member and then choosing gives, for icon files and for pointer files.
TEST(ChooseIconMember, DecodingTheChosenMemberAloneMatchesDecodingAll) {
  const std::vector<std::vector<std::pair<LONG, USHORT>>> files = {
      {{32, 4}, {40, 4}, {20, 1}}, {{16, 1}, {64, 8}, {48, 4}}, {{24, 4}, {24, 8}}, {{40, 1}}};
  for (const auto &layout : files) {
    for (BOOL pointer : {FALSE, TRUE}) {
      std::vector<IconImage> members;
      for (const auto &member : layout) {
        const LONG side = member.first;  // clang before 16 cannot capture a structured binding
        const USHORT bits = member.second;
        // Red holds the side, so members of different sizes above 1 bit can't be mistaken for each
        // other. Blue takes 8 values, which together with the black masked pel makes 9 colours and
        // fits the 16 of a 4-bit member. At 1 bit the picture keeps to two colours, black and
        // blue.
        IconImage m = Picture(side, side, bits, [&](LONG x, LONG y) { return MakePel(bits == 1 ? 0 : static_cast<BYTE>(side), 0, bits == 1 ? 255 * ((x + y) % 2) : (x + y) % 8); });
        m.andMask[m.Index(0, 0)] = 1;
        m.pels[m.Index(0, 0)] = 0;
        m.fPointer = pointer;
        members.push_back(m);
      }
      const auto file = pm::EncodePmIconFile(members);
      ASSERT_TRUE(file) << file.error;
      const auto all = pm::DecodeIconFile(file.bytes);
      ASSERT_TRUE(all) << all.error;
      for (LONG size : {16, 32, 40, 44}) {
        // The first value is the size for icons, the second the size for pointers. The unused one
        // is set to 99 to expose a mix-up: for sides 32, 40 and 20 and size 16 the right choice is
        // 20, but 99 would pick 40.
        const pm::MemberChoice choice{pointer ? 99 : size, pointer ? size : 99};
        const auto one = pm::DecodeIconFile(file.bytes, choice);
        ASSERT_TRUE(one) << one.error;
        ASSERT_EQ(one.images.size(), 1u);
        // Points into all.images, so all must outlive its use.
        const IconImage *expected = pm::ChooseIconMember(all.images, size);
        EXPECT_EQ(one.images[0].cx, expected->cx) << size;
        EXPECT_EQ(one.images[0].bitCount, expected->bitCount) << size;
        EXPECT_EQ(one.images[0].pels, expected->pels) << size;
        EXPECT_EQ(one.images[0].andMask, expected->andMask) << size;
        EXPECT_EQ(one.images[0].fPointer, pointer);
      }
    }
  }
}

TEST(FitIcon, AreaAveragingBlendsCoveredPels) {
  // Vertical stripes of red and blue, one pel wide, halved: each result pel
  // covers two pels of each.
  IconImage stripes = Picture(80, 80, 24, [](LONG x, LONG) { return x % 2 ? MakePel(0, 0, 200) : MakePel(200, 0, 0); });
  const IconImage fitted = pm::FitIcon(stripes, 40);
  ASSERT_EQ(fitted.cx, 40);
  ASSERT_EQ(fitted.cy, 40);
  for (std::size_t i = 0; i < fitted.pels.size(); ++i) {
    // Each result pel averages a 2 x 2 block with two red and two blue pels: 2 * 200 / 4 = 100 for
    // both colours. ASSERT stops at the first wrong pel instead of reporting up to 1600.
    ASSERT_EQ(fitted.pels[i], MakePel(100, 0, 100));
    ASSERT_EQ(fitted.andMask[i], 0);
  }
}

TEST(FitIcon, FractionalFootprintsWeighByArea) {
  // Three pels to two: the result's left pel covers pel 0 fully and half of pel 1.
  IconImage row = Picture(3, 3, 24, [](LONG x, LONG) { return MakePel(x == 0 ? 90 : 0, x == 1 ? 90 : 0, x == 2 ? 90 : 0); });
  const IconImage scaled = pm::ScaleDown(row, 2, 2);
  // Each result pel is 1.5 source pels wide. Red is 90 * 1 / 1.5 = 60 and green 90 * 0.5 / 1.5 =
  // 30. All rows are alike, so the weights down the picture don't change the result.
  EXPECT_EQ(scaled.pels[scaled.Index(0, 0)], MakePel(60, 30, 0));
  EXPECT_EQ(scaled.pels[scaled.Index(1, 0)], MakePel(0, 30, 60));
}

TEST(FitIcon, TransparencyIsAveragedAndDoesNotTintColours) {
  // Left half transparent (black under the mask), right half opaque white:
  // a result pel straddling both keeps the opaque colour, not a grey.
  IconImage image = Picture(4, 4, 4, [](LONG, LONG) { return MakePel(255, 255, 255); });
  // Masks columns 0 to 2 and leaves column 3 shown, so that the right result pel, made from
  // columns 2 and 3, mixes both kinds.
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 3; ++x) {
      image.andMask[image.Index(x, y)] = 1;
      image.pels[image.Index(x, y)] = 0;
    }
  const IconImage scaled = pm::ScaleDown(image, 2, 2);
  EXPECT_EQ(scaled.andMask[scaled.Index(0, 0)], 1);
  // 255 * 2 / 4 is 127.5, rounded up to 128. That is just enough for the pel to count as shown in
  // the AND mask.
  EXPECT_EQ(scaled.alpha[scaled.Index(1, 0)], 128);  // half of its four pels shown
  EXPECT_EQ(scaled.andMask[scaled.Index(1, 0)], 0);
  // Averaging the black of the masked pels in would give about half white, so colours have to be
  // weighted by how far each pel is shown.
  EXPECT_EQ(scaled.pels[scaled.Index(1, 0)], MakePel(255, 255, 255));
}

TEST(FitIcon, WidePicturesKeepTheirShapeAndSmallOnesAreCentred) {
  IconImage wide = Picture(80, 40, 24, [](LONG, LONG) { return MakePel(9, 9, 9); });
  wide.xHotspot = 40;
  wide.yHotspot = 20;
  const IconImage fitted = pm::FitIcon(wide, 40);
  ASSERT_EQ(fitted.cx, 40);
  ASSERT_EQ(fitted.cy, 40);
  // 40 x 20 picture centred: rows 10 to 29 shown.
  EXPECT_EQ(fitted.andMask[fitted.Index(5, 9)], 1);
  EXPECT_EQ(fitted.andMask[fitted.Index(5, 10)], 0);
  EXPECT_EQ(fitted.andMask[fitted.Index(5, 29)], 0);
  EXPECT_EQ(fitted.andMask[fitted.Index(5, 30)], 1);
  EXPECT_EQ(fitted.xHotspot, 20);
  // The hot spot moves with the picture: row 20 is halved to 10, then shifted by the 10 empty rows
  // below the picture. The column is only halved, from 40 to 20.
  EXPECT_EQ(fitted.yHotspot, 20);

  const IconImage small = Picture(32, 32, 4, [](LONG, LONG) { return MakePel(1, 1, 1); });
  const IconImage centred = pm::FitIcon(small, 40);
  EXPECT_EQ(centred.cx, 40);
  // A smaller picture keeps its size. The margin is (40 - 32) / 2 = 4, so columns and rows 4 to 35
  // are shown, and the pels checked lie on both sides of those edges.
  EXPECT_EQ(centred.andMask[centred.Index(3, 20)], 1);
  EXPECT_EQ(centred.andMask[centred.Index(4, 4)], 0);
  EXPECT_EQ(centred.andMask[centred.Index(35, 35)], 0);
  EXPECT_EQ(centred.andMask[centred.Index(36, 20)], 1);
}

// At a larger scale a small member is enlarged by whole factors up to the
// scale, each pel a square, and centred in what is left.
TEST(FitIcon, SmallPicturesAreEnlargedByWholeFactorsUpToTheScale) {
  const IconImage checks = Picture(40, 40, 4, [](LONG x, LONG y) { return (x + y) % 2 ? MakePel(0, 0, 255) : MakePel(255, 0, 0); });
  struct Case {
    LONG from, size, enlarge, factor;
  };
  const Case cases[] = {{40, 80, 2, 2}, {40, 80, 3, 2}, {32, 80, 2, 2}, {40, 120, 3, 3}, {32, 80, 1, 1}, {40, 40, 2, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " at " << c.size << " up to x" << c.enlarge);
    IconImage source = Picture(c.from, c.from, 4, [&](LONG x, LONG y) { return checks.pels[checks.Index(x, y)]; });
    const IconImage fitted = pm::FitIcon(source, c.size, c.enlarge);
    ASSERT_EQ(fitted.cx, c.size);
    ASSERT_EQ(fitted.cy, c.size);
    const LONG shown = c.from * c.factor, left = (c.size - shown) / 2;
    for (LONG y = 0; y < c.size; ++y)
      for (LONG x = 0; x < c.size; ++x) {
        const bool inside = x >= left && x < left + shown && y >= left && y < left + shown;
        ASSERT_EQ(fitted.andMask[fitted.Index(x, y)], inside ? 0 : 1) << x << "," << y;
        if (inside) {
          ASSERT_EQ(fitted.pels[fitted.Index(x, y)], source.pels[source.Index((x - left) / c.factor, (y - left) / c.factor)])
              << x << "," << y;
        }
      }
  }
}

}  // namespace
