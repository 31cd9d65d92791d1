#include "art_source.h"
#include "png_icon.h"

#include "image/png_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using pm::MakePel;

// A colour member and a larger monochrome one: the colours win at every size.
constexpr const char *kIcon = R"(colour . transparent
colour ~ inverted
colour r FF0000
colour k 000000
member 2 2 4
r.
k~
member 4 4 1
kkkk
kkkk
kkkk
kkkk
)";

TEST(PngIcon, TheColourMemberGrowsByWholePelsAndReadsBackWithItsClearPels) {
  const ptrart::Art art = ptrart::ParseArt(kIcon);
  ASSERT_TRUE(art.errors.empty());
  const std::optional<pm::IconImage> big = ptrart::IconAtSize(art.members, 4);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->bitCount, 4);

  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("ptrart_png_icon_test." + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(ptrart::WriteRgbaPng(*big, path.string()));
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  const auto bytes = std::as_bytes(std::span(text));
  const pm::DecodedIcons decoded = pm::DecodePng(bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  const pm::IconImage &png = decoded.images.at(0);
  ASSERT_EQ(png.cx, 4);
  ASSERT_EQ(png.cy, 4);
  // Each source pel is a block of 2 x 2; the top row is y = 3.
  for (auto [x, y] : {std::pair{0, 3}, {1, 2}}) {
    EXPECT_EQ(png.pels[png.Index(x, y)], MakePel(255, 0, 0));
    EXPECT_EQ(png.andMask[png.Index(x, y)], 0);
  }
  EXPECT_EQ(png.andMask[png.Index(2, 3)], 1);  // transparent
  EXPECT_EQ(png.andMask[png.Index(3, 0)], 1);  // inverting: nothing to invert on a desktop's icon
  EXPECT_EQ(png.pels[png.Index(0, 0)], MakePel(0, 0, 0));
  EXPECT_EQ(png.andMask[png.Index(0, 0)], 0);

  // Smaller than any member: averaged down; no members, or no sensible size: nothing.
  const std::optional<pm::IconImage> one = ptrart::IconAtSize(art.members, 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->cx, 1);
  EXPECT_FALSE(ptrart::IconAtSize({}, 16));
  EXPECT_FALSE(ptrart::IconAtSize(art.members, 0));
}

// A member for its own size, and a drawing for every other: rectangles with
// their edges on whole pels, outlines of half a grid unit but never less than
// a pel, ovals shaded at their edges; and the same drawing as SVG.
constexpr const char *kDrawn = R"(colour . transparent
colour r FF0000
colour k 000000
colour w FFFFFF
member 4 4 4
rrrr
rrrr
rrrr
rrrr
drawing 8 8
rect 0 0 8 8 w k
rect 2 2 3 3 r
oval 5 5 3 3 r
)";

TEST(PngIcon, ADrawingIsDrawnAtEverySizeAndAMemberAtItsOwn) {
  const ptrart::Art art = ptrart::ParseArt(kDrawn);
  ASSERT_TRUE(art.errors.empty()) << art.errors[0].message;
  EXPECT_EQ(ptrart::PictureAtSize(art, 4)->pels, art.members[0].pels);
  // The pel at x, y counted from the top.
  auto pel = [](const pm::IconImage &image, LONG x, LONG y) { return image.pels[image.Index(x, image.cy - 1 - y)]; };
  struct Case {
    LONG size;
    LONG line;  // pels of outline
  } cases[] = {{12, 1}, {16, 1}, {64, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    const pm::IconImage drawn = *ptrart::PictureAtSize(art, c.size);
    ASSERT_EQ(drawn.cx, c.size);
    EXPECT_EQ(pel(drawn, c.line - 1, c.line - 1), MakePel(0, 0, 0));
    EXPECT_EQ(pel(drawn, c.line, c.line), MakePel(255, 255, 255));
    // The red square's edges fall on whole pels, also at one and a half pels a unit.
    const LONG from = (c.size * 2 + 7) / 8, to = (c.size * 5 + 4) / 8;
    EXPECT_EQ(pel(drawn, from, from), MakePel(255, 0, 0));
    EXPECT_EQ(pel(drawn, to - 1, to - 1), MakePel(255, 0, 0));
    EXPECT_EQ(pel(drawn, to, from), MakePel(255, 255, 255));
    for (BYTE a : drawn.alpha) EXPECT_EQ(a, 255);
  }
  // At the oval's edge the red is shared with the white below it.
  const pm::IconImage big = *ptrart::PictureAtSize(art, 64);
  const pm::Pel edge = pel(big, 43, 43);
  EXPECT_NE(edge, MakePel(255, 0, 0));
  EXPECT_NE(edge, MakePel(255, 255, 255));
  EXPECT_EQ(edge >> 16, 255u);

  const std::string svg = ptrart::DrawingSvg(art.drawing);
  for (const char *element : {"viewBox=\"0 0 8 8\"", "<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#000000\"/>",
                              "<rect x=\"0.5\" y=\"0.5\" width=\"7\" height=\"7\" fill=\"#ffffff\"/>",
                              "<ellipse cx=\"6.5\" cy=\"6.5\" rx=\"1.5\" ry=\"1.5\" fill=\"#ff0000\"/>"})
    EXPECT_NE(svg.find(element), std::string::npos) << element << "\n" << svg;
}

// Polygons keep their edges across and up on whole pels and share the pels
// of a slanted edge; their outline lies inside the edge. A line of an odd
// width of pels runs through pel middles, so that a level one is sharp.
constexpr const char *kPaths = R"(colour . transparent
colour r FF0000
colour k 000000
colour w FFFFFF
drawing 10 10
rect 0 0 10 10 w
poly 1,1 9,1 1,9 r k
line 5,8 9,8 1 k
)";

TEST(PngIcon, PolygonsAndLinesKeepTheirStraightEdgesSharp) {
  const ptrart::Art art = ptrart::ParseArt(kPaths);
  ASSERT_TRUE(art.errors.empty()) << art.errors[0].message;
  auto pel = [](const pm::IconImage &image, LONG x, LONG y) { return image.pels[image.Index(x, image.cy - 1 - y)]; };
  const pm::Pel red = MakePel(255, 0, 0), black = MakePel(0, 0, 0), white = MakePel(255, 255, 255);
  // Ten pels a unit at 100 pels: the outline is five pels wide.
  const pm::IconImage big = *ptrart::PictureAtSize(art, 100);
  EXPECT_EQ(pel(big, 9, 30), white);
  EXPECT_EQ(pel(big, 10, 30), black);
  EXPECT_EQ(pel(big, 14, 30), black);
  EXPECT_EQ(pel(big, 15, 30), red);
  EXPECT_EQ(pel(big, 30, 9), white);
  EXPECT_EQ(pel(big, 30, 10), black);
  // On the slanted edge black and white share the pels; inside it, red.
  const pm::Pel slant = pel(big, 50, 49);
  EXPECT_NE(slant, black);
  EXPECT_NE(slant, white);
  EXPECT_EQ(slant >> 16, slant & 0xFF);
  EXPECT_EQ(pel(big, 40, 40), red);
  // The line, ten pels wide, from y = 75 to 84, and its round ends.
  EXPECT_EQ(pel(big, 70, 74), white);
  EXPECT_EQ(pel(big, 70, 75), black);
  EXPECT_EQ(pel(big, 70, 84), black);
  EXPECT_EQ(pel(big, 70, 85), white);
  EXPECT_EQ(pel(big, 96, 76), white);
  // Nine pels wide at 90 pels: a row of pels whole on either side of the middle.
  const pm::IconImage odd = *ptrart::PictureAtSize(art, 90);
  EXPECT_EQ(pel(odd, 60, 67), white);
  for (LONG y = 68; y <= 76; ++y) EXPECT_EQ(pel(odd, 60, y), black) << y;
  EXPECT_EQ(pel(odd, 60, 77), white);

  const std::string svg = ptrart::DrawingSvg(art.drawing);
  for (const char *element :
       {"<clipPath id=\"inside1\"><polygon points=\"1,1 9,1 1,9\"/></clipPath>",
        "<polygon points=\"1,1 9,1 1,9\" fill=\"#ff0000\" stroke=\"#000000\" stroke-width=\"1\" clip-path=\"url(#inside1)\"/>",
        "<polyline points=\"5,8 9,8\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"round\""})
    EXPECT_NE(svg.find(element), std::string::npos) << element << "\n" << svg;
}

}  // namespace
