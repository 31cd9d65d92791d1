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

}  // namespace
