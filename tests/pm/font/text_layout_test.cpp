/*
 * Tests the steps under text formatting: decoding bytes to characters, laying them out as placed
 * glyphs, and the glyph cache that layout draws on. The layout tests compare advances and
 * positions, or draw runs in black on small white surfaces of one size and compare the pels. The
 * cache tests use caches of their own for the bounds, and the counters of the shared one for
 * reuse. The last test draws from several threads at once and compares with results drawn
 * beforehand on one thread.
 */
#include "gpi/font_glyph_cache.h"
#include "gpi/font_select.h"
#include "gpi/text_layout.h"
#include "gpi/text_render.h"

#include <gtest/gtest.h>

#include <thread>

namespace pm {
namespace {

Surface Drawn(const Font &font, const std::vector<DecodedChar> &chars) {
  Surface surface(80, 30, 0xFFFFFF);
  TextTarget target;
  target.surface = &surface;
  // The baseline at 8 leaves rows below it for descenders. The last argument asks for no returned
  // data here, and colour 0 is black.
  DrawTextRun(target, LayOutText(font, chars), POINTL{2, 8}, 0, nullptr);
  return surface;
}

bool Same(const Surface &a, const Surface &b) {
  for (LONG y = 0; y < a.Height(); ++y) {
    for (LONG x = 0; x < a.Width(); ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

TEST(TextLayout, DoubleByteCharactersAreSingleGlyphs) {
  FontState font;
  ASSERT_TRUE(SelectFontByName(font, "8.Helv"));
  const std::string sjis = "\x82\xA0\x88\x9F";  // HIRAGANA A, the kanji "A" of Asia
  std::vector<DecodedChar> chars = DecodeText(sjis, 932, "IBM-943");
  TextRun run = LayOutText(font.Current(), chars);
  ASSERT_EQ(run.glyphs.size(), 2u);
  const LONG em = font.Metrics().emHeight;
  for (const PlacedGlyph &placed : run.glyphs) {
    EXPECT_EQ(placed.from.length, 2u);
    // An empty coverage would mean that the character has no visible shape, as a blank does.
    EXPECT_FALSE(placed.glyph->coverage.empty());
    // Full-width: about one em each, twice the width of a Latin letter.
    EXPECT_GE(placed.glyph->advance, em * 4 / 5);
    EXPECT_LE(placed.glyph->advance, em * 6 / 5);
  }
  EXPECT_EQ(run.glyphs[1].x, run.glyphs[0].glyph->advance);
  EXPECT_EQ(run.advance, run.glyphs[0].glyph->advance + run.glyphs[1].glyph->advance);

  // The same characters from UTF-8 draw the same pels; read as a Latin code
  // page the bytes are four other characters.
  Surface fromSjis = Drawn(font.Current(), chars);
  EXPECT_TRUE(Same(fromSjis, Drawn(font.Current(), DecodeText("\xE3\x81\x82\xE4\xBA\x9C", 1208, "UTF-8"))));
  std::vector<DecodedChar> latin = DecodeText(sjis, 850, "IBM850");
  EXPECT_EQ(LayOutText(font.Current(), latin).glyphs.size(), 4u);
  EXPECT_FALSE(Same(fromSjis, Drawn(font.Current(), latin)));
}

TEST(TextLayout, ControlCharactersTakeNoRoom) {
  FontState font;
  std::vector<DecodedChar> plain = DecodeText("ab", 850, "IBM850");
  std::vector<DecodedChar> controls = DecodeText("a\r\n\tb", 850, "IBM850");
  EXPECT_EQ(AdvanceOfText(font.Current(), controls), AdvanceOfText(font.Current(), plain));
}

TEST(GlyphCache, StaysWithinItsBoundsDroppingTheLeastRecentlyUsed) {
  auto glyph = [](std::size_t pels) {
    auto g = std::make_shared<Glyph>();
    g->coverage.resize(pels);
    return g;
  };
  // An entry costs the Glyph object plus its coverage bytes. Room for exactly three makes the
  // fourth insertion push one out, long before the bound of 100 entries counts.
  const std::size_t cost = sizeof(Glyph) + 100;
  GlyphCache cache(3 * cost, 100);
  for (std::uint32_t i = 0; i < 3; ++i) cache.Insert({1, 0, i}, glyph(100));
  EXPECT_EQ(cache.Stats().entries, 3u);
  // Finding an entry renews it, so entry 1 becomes the oldest and is the one dropped by the next
  // insertion.
  EXPECT_TRUE(cache.Find({1, 0, 0}));  // now the most recently used
  cache.Insert({1, 0, 3}, glyph(100));
  EXPECT_EQ(cache.Stats().entries, 3u);
  EXPECT_LE(cache.Stats().bytes, 3 * cost);
  EXPECT_TRUE(cache.Find({1, 0, 0}));
  EXPECT_FALSE(cache.Find({1, 0, 1}));
  EXPECT_TRUE(cache.Find({1, 0, 3}));
  // A glyph larger than the whole cache is not kept; the count bound holds too.
  cache.Insert({2, 0, 0}, glyph(4 * cost));
  EXPECT_FALSE(cache.Find({2, 0, 0}));
  // A megabyte is plenty for five tiny glyphs, so here the bound of two entries decides.
  GlyphCache small(1 << 20, 2);
  for (std::uint32_t i = 0; i < 5; ++i) small.Insert({1, 0, i}, glyph(1));
  EXPECT_EQ(small.Stats().entries, 2u);
}

TEST(GlyphCache, RepeatedTextIsServedFromTheCache) {
  FontState font;
  ASSERT_TRUE(SelectFontByName(font, "9.Helv"));
  std::vector<DecodedChar> chars = DecodeText("cache me", 850, "IBM850");
  LayOutText(font.Current(), chars);
  // The counters are shared by the whole process, so only the difference is compared. Repeated
  // letters count as separate hits: 8 for this text.
  GlyphCacheStats before = QueryGlyphCacheStats();
  LayOutText(font.Current(), chars);
  GlyphCacheStats after = QueryGlyphCacheStats();
  EXPECT_EQ(after.misses, before.misses);
  EXPECT_EQ(after.hits, before.hits + chars.size());
}

TEST(TextLayout, ThreadsDrawingAtOnceGetTheSamePels) {
  const char *names[] = {"8.Helv", "11.Tms Rmn.Bold", "9.Courier.Italic", "14.Helv"};
  const std::string text = "Concurrent \x82\xA0\x88\x9F text";
  auto draw = [&](const char *name) {
    FontState font;
    SelectFontByName(font, name);
    return Drawn(font.Current(), DecodeText(text, 932, "IBM-943"));
  };
  std::vector<Surface> expected;
  for (const char *name : names) expected.push_back(draw(name));
  // A vector of char, not bool, since packed bits share bytes and threads writing neighbouring
  // ones would race.
  std::vector<char> same(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < same.size(); ++t) {
    threads.emplace_back([&, t] {
      bool ok = true;
      // Eight threads share four fonts, so two at a time look for the same glyphs. After a first
      // mismatch the thread draws no more.
      for (int round = 0; round < 20; ++round) ok = ok && Same(draw(names[t % 4]), expected[t % 4]);
      same[t] = ok;
    });
  }
  for (std::thread &t : threads) t.join();
  for (char ok : same) EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace pm
