/*
 * Checks ReducePalette on lists of 0xRRGGBB values by looking each pel up through the returned
 * index and colour table. Input with few distinct colours must come back exact, a broad gradient
 * must fill the limit with bounded error, and a dominant colour must survive a tight limit.
 */
#include "content/iconpalette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

std::uint32_t Rgb(const RGB2 &c) {
  return (std::uint32_t{c.bRed} << 16) | (std::uint32_t{c.bGreen} << 8) | c.bBlue;
}

TEST(IconPalette, FewColoursAreKeptExactly) {
  std::vector<std::uint32_t> pels;
  for (int i = 0; i < 300; ++i) pels.push_back(i % 3 == 0 ? 0xFF0000 : i % 3 == 1 ? 0x00FF00 : 0x0000FE);
  for (std::size_t max : {3, 16, 205}) {
    IconPalette p = ReducePalette(pels, max);
    ASSERT_EQ(p.colours.size(), 3u);
    ASSERT_EQ(p.index.size(), pels.size());
    for (std::size_t i = 0; i < pels.size(); ++i) EXPECT_EQ(Rgb(p.colours[p.index[i]]), pels[i]);
  }
}

TEST(IconPalette, ManyColoursAreReducedToTheLimitWithSmallErrors) {
  std::vector<std::uint32_t> pels;
  // 4096 distinct colours; blue peaks at (63 + 63) * 2 = 252, so no channel spills into its
  // neighbour.
  for (std::uint32_t r = 0; r < 64; ++r)
    for (std::uint32_t g = 0; g < 64; ++g) pels.push_back((r * 4) << 16 | (g * 4) << 8 | ((r + g) * 2));
  for (std::size_t max : {1, 2, 16, 205}) {
    IconPalette p = ReducePalette(pels, max);
    EXPECT_EQ(p.colours.size(), max);
    ASSERT_EQ(p.index.size(), pels.size());
    // The set is ordered, so its last element is the highest index in use.
    std::set<BYTE> used(p.index.begin(), p.index.end());
    EXPECT_LT(*used.rbegin(), max);
  }
  IconPalette p = ReducePalette(pels, 205);
  long worst = 0;
  for (std::size_t i = 0; i < pels.size(); ++i)
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::labs(long((pels[i] >> shift) & 0xFF) -
                                        long((Rgb(p.colours[p.index[i]]) >> shift) & 0xFF)));
  EXPECT_LE(worst, 24);
}

TEST(IconPalette, FrequentColoursKeepTheirOwnEntry) {
  // A large background and a small detail of a different colour, among noise.
  std::vector<std::uint32_t> pels(1000, 0x336699);
  pels.push_back(0xFFFF00);
  // With yellow this makes 101 other colours competing for four entries.
  for (std::uint32_t i = 0; i < 100; ++i) pels.push_back(0x300000 | i << 8 | i);
  IconPalette p = ReducePalette(pels, 4);
  EXPECT_EQ(Rgb(p.colours[p.index[0]]), 0x336699u);
}

}  // namespace
