#include "art_source.h"

#include "image/pm_icon_decode.h"
#include "image/pm_icon_encode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using pm::MakePel;

// A member line gives width, height and bits per pel, then optional settings, and is followed by
// one text row per pel row, top row first.
constexpr const char *kPointer = R"(# a test picture
kind pointer
colour . transparent
colour ~ inverted
colour r FF0000
colour k 000000

member 3 2 4
r.~
kkr
member 2 2 1 display 1024 768 hotspot 0 1
k.
.k
)";

TEST(ArtSource, MembersHoldTheDrawnPelsBottomRowFirst) {
  const ptrart::Art art = ptrart::ParseArt(kPointer);
  ASSERT_TRUE(art.errors.empty()) << art.errors[0].line << ": " << art.errors[0].message;
  ASSERT_EQ(art.members.size(), 2u);
  const pm::IconImage &m = art.members[0];
  EXPECT_EQ(m.cx, 3);
  EXPECT_EQ(m.cy, 2);
  EXPECT_EQ(m.bitCount, 4);
  EXPECT_TRUE(m.fPointer);
  // Halves are rounded down: 3 / 2 and 2 / 2 both give 1.
  EXPECT_EQ(m.xHotspot, 1);  // the centre when not given
  EXPECT_EQ(m.yHotspot, 1);
  // Top row "r.~" is y = 1.
  EXPECT_EQ(m.pels[m.Index(0, 1)], MakePel(255, 0, 0));
  // The two masks together choose the effect: AND 1 with XOR 0 leaves the screen as it is, AND 1
  // with XOR 1 inverts it, and AND 0 shows the pel's own colour.
  EXPECT_EQ(m.andMask[m.Index(1, 1)], 1);
  EXPECT_EQ(m.xorMask[m.Index(1, 1)], 0);
  EXPECT_EQ(m.andMask[m.Index(2, 1)], 1);
  EXPECT_EQ(m.xorMask[m.Index(2, 1)], 1);
  // The last pel of the lower text row "kkr". It is found at y = 0 because rows are stored from
  // the bottom up.
  EXPECT_EQ(m.pels[m.Index(2, 0)], MakePel(255, 0, 0));
  EXPECT_EQ(m.andMask[m.Index(0, 0)], 0);

  const pm::IconImage &small = art.members[1];
  EXPECT_EQ(small.cxDisplay, 1024);
  EXPECT_EQ(small.cyDisplay, 768);
  EXPECT_EQ(small.xHotspot, 0);
  EXPECT_EQ(small.yHotspot, 1);

  // What the tool writes reads back as drawn.
  const auto file = pm::EncodePmIconFile(art.members);
  ASSERT_TRUE(file) << file.error;
  const auto decoded = pm::DecodePmIconFile(file.bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  // The first member is compared by its colours and the second by its mask, so both kinds of data
  // and the order of the members are covered.
  EXPECT_EQ(decoded.images[0].pels, m.pels);
  EXPECT_EQ(decoded.images[1].andMask, small.andMask);
}

TEST(ArtSource, FaultsAreReportedWithTheirLines) {
  struct Case {
    const char *text;
    int line;
    const char *message;
  };
  const Case cases[] = {
      {"colour k 000000\nmember 2 1 4\nk\n", 3, "row of 1 characters in a member 2 wide"},
      {"colour k 000000\nmember 2 1 4\nkz\n", 3, "colour z not defined"},
      {"colour k 000000\nmember 2 3 4\nkk\n", 4, "member cut short: 2 rows missing"},
      {"colour k 00000G\n", 1, "bad colour 00000G"},
      {"colour k 000000\ncolour k FFFFFF\n", 2, "colour k defined twice"},
      {"member 2 1 4 hotspot 2 0\n", 1, "hot spot outside the member"},
      {"member 2 1 4 hotspot 1\n", 1, "bad member option hotspot"},
      {"member 2 1 3\n", 1, "bad member: width and height 1 to 256, bits 1, 4, 8 or 24"},
      {"member 0 1 4\n", 1, "bad member: width and height 1 to 256, bits 1, 4, 8 or 24"},
      {"member 2 1 4 display 0 2\n", 1, "bad display size"},
      {"member 2 1 4 screen 1 2\n", 1, "bad member option screen"},
      {"# nothing\n", 2, "no members"},
      {"size 32\n", 1, "cannot read: size 32"},
      {"colour k 000000\nrect 0 0 1 1 k\n", 2, "rect before any drawing"},
      {"colour . transparent\ndrawing 8 8\noval 0 0 1 1 .\n", 3, "colour . is no colour of the palette"},
      {"colour k 000000\ndrawing 8 8\nrect 0 0 -1 1 k\n", 3, "bad rect: X Y WIDTH HEIGHT on the grid"},
      {"drawing 0 8\n", 1, "bad drawing: a grid of 1 to 1024 a side"},
      {"member 8 4 24 drawn\n", 1, "a drawn member is square"},
      {"member 8 8 24 drawn\n", 1, "a drawn member without a drawing"},
      {"colour k 000000\ndrawing 8 8\npoly 0,0 4,4 k\n", 3,
       "bad poly: three or more X,Y corners, a colour and an outline if any"},
      {"colour k 000000\ndrawing 8 8\npoly 0,0 4,x 4,0 k\n", 3, "bad point 4,x: X,Y on the grid"},
      {"colour k 000000\ndrawing 8 8\nline 0,0 4,4 k\n", 3, "bad line: two or more X,Y points, a width and a colour"},
      {"colour k 000000\ndrawing 8 8\nline 0,0 4,4 0 k\n", 3, "bad line width 0"},
      {"colour k 000000\ndrawing 8 8\nline 0,0 4,4 1 z\n", 3, "colour z is no colour of the palette"},
  };
  for (const Case &c : cases) {
    const ptrart::Art art = ptrart::ParseArt(c.text);
    ASSERT_FALSE(art.errors.empty()) << c.text;
    EXPECT_EQ(art.errors[0].line, c.line) << c.text;
    EXPECT_EQ(art.errors[0].message, c.message) << c.text;
  }
}

// A member without rows is the drawing drawn at its size: opaque where the
// drawing covers half a pel or more, clear elsewhere; it is written and read
// back as any other member.
TEST(ArtSource, ADrawnMemberIsTheDrawingAtItsSize) {
  const ptrart::Art art = ptrart::ParseArt(R"(colour . transparent
colour r FF0000
colour k 000000
member 2 2 4
rk
kr
member 16 16 24 drawn
drawing 8 8
rect 0 0 4 8 r
oval 4 0 4 4 k
)");
  ASSERT_TRUE(art.errors.empty()) << art.errors[0].line << ": " << art.errors[0].message;
  ASSERT_EQ(art.members.size(), 2u);
  EXPECT_EQ(art.drawn, (std::vector<bool>{false, true}));
  const pm::IconImage &m = art.members[1];
  EXPECT_EQ(m.cx, 16);
  EXPECT_EQ(m.bitCount, 24);
  EXPECT_TRUE(m.alpha.empty());
  // Top rows are the high ys: the red half at the left, the black circle's
  // middle at the top right, clear below it and in its corners.
  EXPECT_EQ(m.pels[m.Index(0, 0)], MakePel(255, 0, 0));
  EXPECT_EQ(m.andMask[m.Index(7, 15)], 0);
  EXPECT_EQ(m.pels[m.Index(12, 12)], MakePel(0, 0, 0));
  EXPECT_EQ(m.andMask[m.Index(12, 12)], 0);
  EXPECT_EQ(m.andMask[m.Index(12, 4)], 1);
  EXPECT_EQ(m.andMask[m.Index(15, 15)], 1);
  const auto file = pm::EncodePmIconFile(art.members);
  ASSERT_TRUE(file) << file.error;
  const auto decoded = pm::DecodePmIconFile(file.bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.images[1].pels, m.pels);
  EXPECT_EQ(decoded.images[1].andMask, m.andMask);
}

}  // namespace

namespace {

// A file that cannot be opened reads as empty text, so the test using it fails for want of
// members.
std::string ReadSource(const std::string &relative) {
  std::ifstream in(std::string(KLIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What one member must look like; side is both its width and its height.
struct Expected {
  LONG side;
  USHORT bits;
  bool forDisplay;  // made for 1024 x 768 displays rather than any
};

// The program's pointers hold the members the resource set lists, in that order,
// each an icon with its hot spot at the centre: those drawn by hand for the
// scale-1 sizes, then those drawn from the drawing for twice and three times.
TEST(ArtSource, ProgramPointersHaveTheirMembers) {
  const std::pair<const char *, std::vector<Expected>> pointers[] = {
      {"resources/pointers/appicon.txt",
       {{32, 4, false}, {40, 4, true}, {20, 1, true}, {16, 1, true}, {80, 8, false}, {120, 8, false}}},
      {"resources/pointers/default.txt", {{32, 4, false}, {40, 8, true}, {80, 8, false}, {120, 8, false}}},
      {"resources/pointers/progress.txt", {{32, 4, false}, {40, 4, true}, {80, 8, false}, {120, 8, false}}},
  };
  for (const auto &[file, expected] : pointers) {
    SCOPED_TRACE(file);
    const ptrart::Art art = ptrart::ParseArt(ReadSource(file));
    ASSERT_TRUE(art.errors.empty()) << art.errors[0].line << ": " << art.errors[0].message;
    ASSERT_EQ(art.members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const pm::IconImage &m = art.members[i];
      EXPECT_EQ(m.cx, expected[i].side);
      EXPECT_EQ(m.cy, expected[i].side);
      EXPECT_EQ(m.bitCount, expected[i].bits);
      EXPECT_EQ(m.cxDisplay, expected[i].forDisplay ? 1024 : 0);
      EXPECT_EQ(m.cyDisplay, expected[i].forDisplay ? 768 : 0);
      EXPECT_FALSE(m.fPointer);
      EXPECT_EQ(m.xHotspot, m.cx / 2);
      EXPECT_EQ(m.yHotspot, m.cy / 2);
    }
    EXPECT_TRUE(pm::EncodePmIconFile(art.members)) << "colours do not fit the bit counts";
  }
}

}  // namespace
