/*
 * Tests the way from a font name such as "8.Helv" to metrics and glyphs. ParseFontNameSize gives a
 * request, matching picks a face file for it, RealizeFont makes a font at a resolution, and
 * MetricsOf and GlyphsOf read the result; the dialog box size and FontState build on that. Some of
 * this is settled once per process, such as fontconfig's start and the configured screen size, so
 * a few tests depend on running in a process of their own, and some of them skip when they come
 * too late.
 */
#include "base/screen.h"
#include "gpi/dialog_font.h"
#include "gpi/font_engine.h"
#include "gpi/font_match.h"
#include "gpi/font_match_cache.h"
#include "gpi/font_select.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace pm {
namespace {

// The static list keeps each font alive, so the returned reference stays valid until the process
// ends; growth moves the pointers, not the fonts. The name must parse, since the optional is
// dereferenced unchecked, and the list has no lock, so call this from one thread only.
const FontMetricsData &Metrics(const char *name, LONG dpi = 120) {
  static std::vector<std::shared_ptr<const Font>> keep;
  keep.push_back(RealizeFont(*ParseFontNameSize(name), dpi));
  return MetricsOf(*keep.back());
}

TEST(FontEngine, DefaultFontMetricsAreSaneAtBothResolutions) {
  for (LONG dpi : {96, 120}) {
    SCOPED_TRACE(dpi);
    const FontMetricsData &m = Metrics("8.Helv", dpi);
    // Points become pels at dpi/72, rounded to nearest by the added 36: at 120 dpi (960 + 36) / 72
    // = 13, at 96 dpi (768 + 36) / 72 = 11.
    EXPECT_EQ(m.emHeight, (8 * dpi + 36) / 72);
    EXPECT_GT(m.ascender, m.descender);
    EXPECT_GT(m.descender, 0);
    EXPECT_GE(m.MaxBaselineExt(), m.emHeight);
    EXPECT_LE(m.MaxBaselineExt(), m.emHeight * 3 / 2);
    // Whatever the line height has beyond the em counts as internal leading, as with 13 + 3 - 13 =
    // 3 for the face in the next test.
    EXPECT_EQ(m.internalLeading, m.MaxBaselineExt() - m.emHeight);
    EXPECT_GE(m.aveCharWidth, m.emHeight / 3);
    EXPECT_LE(m.aveCharWidth, m.emHeight * 2 / 3);
    EXPECT_GT(m.xHeight, 0);
    EXPECT_LT(m.xHeight, m.ascender);
    EXPECT_FALSE(m.fixedPitch);
  }
  EXPECT_LT(Metrics("8.Helv", 96).MaxBaselineExt(), Metrics("8.Helv", 120).MaxBaselineExt());
}

TEST(FontEngine, HelvIsAHelveticaMetricSansWhereTheMachineHasOne) {
  const FontMetricsData &m = Metrics("8.Helv");
  // The exact numbers below hold for this one family, so any other ends the test here.
  if (m.family != "Liberation Sans") GTEST_SKIP() << "Helv resolved to " << m.family;
  // Helvetica-metric faces: 8 points at 120 dpi, an em of 13 pels.
  EXPECT_EQ(m.emHeight, 13);
  EXPECT_EQ(m.ascender, 13);
  EXPECT_EQ(m.descender, 3);
  EXPECT_EQ(m.aveCharWidth, 8);
}

TEST(FontEngine, FaceNamesResolveToTheirKind) {
  EXPECT_TRUE(Metrics("10.Courier").fixedPitch);
  EXPECT_TRUE(Metrics("10.System Monospaced").fixedPitch);
  EXPECT_FALSE(Metrics("10.Tms Rmn").fixedPitch);
  EXPECT_NE(Metrics("10.Tms Rmn").family, Metrics("10.Helv").family);
  // An unknown face is still a usable proportional font.
  const FontMetricsData &unknown = Metrics("10.No Such Face At All");
  EXPECT_FALSE(unknown.fixedPitch);
  EXPECT_GT(unknown.aveCharWidth, 0);
  // face keeps the name that was asked for, while family tells what the host supplied.
  EXPECT_EQ(unknown.face, "No Such Face At All");
}

TEST(FontEngine, PlatformNamesMapToTheProjectsFamiliesBeforeAnyAlias) {
  using Families = std::vector<std::string>;
  // Names match in any case. The exact list is in order of preference and generic is the last
  // resort; a name without a mapping, like Fancy, is tried as itself first.
  EXPECT_EQ(HostFamiliesOf("helv").exact, (Families{"Liberation Sans", "DejaVu Sans"}));
  EXPECT_EQ(HostFamiliesOf("Tms Rmn").exact.front(), "Liberation Serif");
  EXPECT_EQ(HostFamiliesOf("System Monospaced").exact, (Families{"Liberation Mono", "DejaVu Sans Mono"}));
  EXPECT_EQ(HostFamiliesOf("Courier").generic, "monospace");
  EXPECT_EQ(HostFamiliesOf("Fancy").exact.front(), "Fancy");
  EXPECT_EQ(HostFamiliesOf("Fancy").generic, "sans-serif");
  // The faces the tests see are the project's own, whatever else the machine has.
  EXPECT_EQ(Metrics("10.Helv").family, "Liberation Sans");
  EXPECT_EQ(Metrics("10.Tms Rmn.Bold").family, "Liberation Serif");
  EXPECT_EQ(Metrics("10.Courier").family, "Liberation Mono");
}

TEST(FontEngine, JapaneseTextFallsBackToTheProjectsGothic) {
  // Fallback is judged for each character: the kana needs another face, while the Latin letter
  // stays with the requested one.
  FallbackFaces fallbacks(*ParseFontNameSize("10.Helv"));
  std::optional<FaceFile> face = fallbacks.ForChar(U'\u3042');  // hiragana a
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family, "VL Gothic");
  ASSERT_TRUE(fallbacks.ForChar(U'A'));
  EXPECT_EQ(fallbacks.ForChar(U'A')->family, "Liberation Sans");
}

// Configurations commonly embolden a regular face for a bold request and then
// report the bold weight; the face must still be drawn thickened. Only in a
// process of its own, where fontconfig has not started yet.
TEST(FontEngine, ABoldThatTheConfigurationSynthesisesIsEmboldened) {
  // fontconfig loads its configuration when it starts, so setting FONTCONFIG_FILE after that would
  // change nothing here.
  if (FontconfigStarted()) GTEST_SKIP() << "fontconfig already started by an earlier test in this process";
  kliv::test::ScratchDir dir;
  const std::string files = std::string(KLIV_BINARY_DIR) + "/test-fonts/files";
  // The rule fires when the face found is at most medium and the request at least bold. It then
  // reports the weight as bold, so the weight alone no longer tells a real bold face from a
  // thickened one.
  kliv::test::ScopedEnv config(
      "FONTCONFIG_FILE",
      dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + files + "</dir>\n  <cachedir>" +
                                  (dir / "fc-cache") +
                                  "</cachedir>\n"
                                  "  <match target=\"font\">\n"
                                  "    <test name=\"weight\" compare=\"less_eq\"><const>medium</const></test>\n"
                                  "    <test target=\"pattern\" name=\"weight\" compare=\"more_eq\"><const>bold</const></test>\n"
                                  "    <edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit>\n"
                                  "    <edit name=\"weight\" mode=\"assign\"><const>bold</const></edit>\n"
                                  "  </match>\n</fontconfig>\n"));
  std::optional<FaceFile> bold = MatchFaceWithFontconfig(*ParseFontNameSize("10.VL Gothic.Bold"));
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->family, "VL Gothic");
  EXPECT_TRUE(bold->embolden);
  // A face that is bold itself is not thickened again, nor a regular request.
  EXPECT_FALSE(MatchFaceWithFontconfig(*ParseFontNameSize("10.Helv.Bold"))->embolden);
  EXPECT_FALSE(MatchFaceWithFontconfig(*ParseFontNameSize("10.VL Gothic"))->embolden);
}

LONG AdvanceOf(const char *name, std::u32string_view text) {
  std::shared_ptr<const Font> font = RealizeFont(*ParseFontNameSize(name), 120);
  LONG advance = 0;
  for (const auto &glyph : GlyphsOf(*font, text)) advance += glyph->advance;
  return advance;
}

TEST(FontEngine, AverageWidthIsThatOfTheDrawnLetters) {
  // The average is taken without drawing; it must match what drawing the
  // letters gives, emboldened and obliqued stand-ins included.
  std::u32string letters;
  // Adds each letter in both cases, 52 in all, the set the average is taken over.
  for (char32_t c = U'a'; c <= U'z'; ++c) letters += {c, static_cast<char32_t>(c - U'a' + U'A')};
  for (const char *name : {"8.Helv", "8.Helv.Bold", "10.Helv.Italic", "9.Tms Rmn.Bold.Italic", "10.Courier",
                           "12.System Proportional", "10.VL Gothic", "10.VL Gothic.Bold", "11.VL Gothic.Italic",
                           "1.Helv", "72.Helv.Bold"}) {
    for (LONG dpi : {96, 120}) {
      SCOPED_TRACE(testing::Message() << name << " at " << dpi);
      std::shared_ptr<const Font> font = RealizeFont(*ParseFontNameSize(name), dpi);
      LONG total = 0;
      for (const auto &glyph : GlyphsOf(*font, letters)) total += glyph->advance;
      // Adding 26 before dividing by 52 rounds to nearest: a total of 390 gives 416 / 52 = 8. The
      // floor of 1 guards tiny sizes; "1.Helv" at 96 dpi has an em of a single pel.
      EXPECT_EQ(MetricsOf(*font).aveCharWidth, std::max<LONG>(1, (total + 26) / 52));
    }
  }
  // The stand-in bold is wider than its regular face, in drawing and in the average.
  std::optional<FaceFile> standIn = MatchFace(*ParseFontNameSize("10.VL Gothic.Bold"));
  if (!standIn || !standIn->embolden) GTEST_SKIP() << "no emboldened stand-in here";
  EXPECT_GT(AdvanceOf("10.VL Gothic.Bold", U"Notebook"), AdvanceOf("10.VL Gothic", U"Notebook"));
  // Averages are whole pels. At 30 points the em is 50 pels, which leaves room for the widening to
  // show after rounding.
  EXPECT_GT(Metrics("30.VL Gothic.Bold").aveCharWidth, Metrics("30.VL Gothic").aveCharWidth);
}

TEST(FontEngine, FontsOfOneFaceFileKeepTheirOwnSizes) {
  // Fonts of one face file share it, each at its own size: drawn in turn,
  // each still gives its own glyphs.
  std::shared_ptr<const Font> small = RealizeFont(*ParseFontNameSize("10.Helv"), 120);
  std::shared_ptr<const Font> large = RealizeFont(*ParseFontNameSize("30.Helv"), 120);
  LONG smallTotal = 0, largeTotal = 0;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    for (char32_t letter : {c, static_cast<char32_t>(c - U'a' + U'A')}) {
      // Drawing alternates between the two fonts on each letter, so a size left set by one would
      // show at once in the other's height or advance.
      std::shared_ptr<const Glyph> a = GlyphsOf(*small, std::u32string_view(&letter, 1))[0];
      std::shared_ptr<const Glyph> b = GlyphsOf(*large, std::u32string_view(&letter, 1))[0];
      EXPECT_LT(a->height, b->height);
      smallTotal += a->advance;
      largeTotal += b->advance;
    }
  }
  EXPECT_EQ(MetricsOf(*small).aveCharWidth, (smallTotal + 26) / 52);
  EXPECT_EQ(MetricsOf(*large).aveCharWidth, (largeTotal + 26) / 52);
}

// The average of a face file that an earlier run measured is taken as it was
// kept, and a start without one keeps its own. Only in a process of its own
// (as CTest runs each test), before any font of these sizes is made.
TEST(FontEngine, AKeptAverageWidthIsTakenAsItStands) {
  kliv::test::ScratchDir dir;
  // Set before the cache path is first asked for, so the engine and this test use the same file in
  // the scratch directory.
  kliv::test::ScopedEnv cache("XDG_CACHE_HOME", dir / "cache");
  FontRequest request = *ParseFontNameSize("13.Helv");
  std::optional<FaceFile> face = MatchFaceWithFontconfig(request);
  ASSERT_TRUE(face);
  {
    // The block ends this object before any font is made, so the engine has to get the width from
    // the file.
    FaceMatchCache kept(FaceMatchFilePath());
    kept.Store(request, *face, FontConfigurationPaths);
    // At 13 points and 97 dpi the em is 18 pels, so an average of 42 cannot come from measuring;
    // seeing it proves that the kept value was used.
    kept.KeepWidth(*face, 13, 97, FontWidthMeasure(), 42);
  }
  EXPECT_EQ(MetricsOf(*RealizeFont(request, 97)).aveCharWidth, 42);
  // Nothing was kept for 98 dpi, so this width is measured.
  const LONG measured = MetricsOf(*RealizeFont(request, 98)).aveCharWidth;
  EXPECT_LT(measured, 20);
  // A new object reads the file again, which shows that the engine wrote its own measurement
  // there.
  FaceMatchCache after(FaceMatchFilePath());
  ASSERT_TRUE(after.Load());
  EXPECT_EQ(after.FindWidth(*face, 13, 98, FontWidthMeasure()), measured);
  // The way of measuring is part of the key, so a width taken under other settings is not reused.
  EXPECT_FALSE(after.FindWidth(*face, 13, 98, FontWidthMeasure() + " and another setting"));
}

TEST(FontEngine, BoldIsWiderAndSizeScales) {
  std::u32string_view sample = U"Information Notebook";
  EXPECT_GT(AdvanceOf("18.Helv.Bold", sample), AdvanceOf("18.Helv", sample));
  EXPECT_GT(AdvanceOf("18.Helv.Italic.Bold", sample), AdvanceOf("18.Helv.Italic", sample));
  EXPECT_TRUE(Metrics("18.Helv.Bold").bold);
  // Twice the points should give about twice the height; asking for more than one and a half times
  // leaves room for rounding to whole pels.
  EXPECT_GT(Metrics("24.Helv").MaxBaselineExt(), Metrics("12.Helv").MaxBaselineExt() * 3 / 2);
}

TEST(FontEngine, SameRequestGivesTheSameFont) {
  FontRequest request = *ParseFontNameSize("11.Helv");
  // Comparing shared pointers compares addresses, so the same request and resolution must give one
  // shared font, not just an equal one.
  EXPECT_EQ(RealizeFont(request, 120), RealizeFont(request, 120));
  EXPECT_NE(RealizeFont(request, 120), RealizeFont(request, 96));
}

TEST(DialogFont, CharBoxIsThatOfTheDefaultFontAndStableAcrossThreads) {
  const FontMetricsData &m = Metrics("8.Helv", 120);
  // Sized beforehand so that each thread writes its own element and no lock is needed. All eight
  // may ask at the same moment and must get the same box.
  std::vector<CharBox> boxes(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    threads.emplace_back([&boxes, i] { boxes[i] = DialogCharBox(1024, 768); });
  }
  for (std::thread &t : threads) t.join();
  for (const CharBox &box : boxes) {
    EXPECT_EQ(box.averageWidth, m.aveCharWidth);
    EXPECT_EQ(box.height, m.MaxBaselineExt());
  }
  CharBox small = DialogCharBox(800, 600);
  EXPECT_EQ(small.height, Metrics("8.Helv", 96).MaxBaselineExt());
  EXPECT_LT(small.height, boxes[0].height);
  EXPECT_EQ(DialogCharBox(1280, 1024).height, boxes[0].height);
  // Wide enough but under 768 high, so the lower resolution applies: both sides have to reach the
  // limit.
  EXPECT_EQ(DialogCharBox(1280, 700).height, small.height);
}

TEST(FontSelect, StateTakesValidNamesAndKeepsItsFontOnBadOnes) {
  FontState state;
  EXPECT_EQ(state.Metrics().face, "Helv");
  EXPECT_EQ(state.Metrics().points, 8);
  EXPECT_TRUE(SelectFontByName(state, "18.Helv.ISO.Bold"));
  EXPECT_EQ(state.Metrics().points, 18);
  EXPECT_TRUE(state.Metrics().bold);
  // A name that does not parse returns false and leaves the 18-point font selected.
  EXPECT_FALSE(SelectFontByName(state, "garbage"));
  EXPECT_EQ(state.Metrics().points, 18);
  FontState copy = state;
  // Equal addresses show that a copied state shares the font and does not make a second one.
  EXPECT_EQ(&copy.Current(), &state.Current());
}

TEST(FontSelect, ResolutionStartsFromTheConfiguredScreen) {
  // The screen size is read once; CTest runs each test in a process of its own.
  setenv("PM_SCREEN", "800x600", 1);
  // The first call fixes the size for the process, so if something asked earlier, PM_SCREEN no
  // longer counts and the test skips.
  SIZEL screen = ConfiguredScreenSize();
  if (screen.cx != 800) GTEST_SKIP() << "screen already fixed at " << screen.cx << "x" << screen.cy;
  FontState state;
  EXPECT_EQ(state.Metrics().dpi, 96);
  EXPECT_EQ(state.Metrics().MaxBaselineExt(), DialogCharBox(800, 600).height);
}

TEST(FontSelect, ResolutionFollowsTheScreen) {
  // Both limits are inclusive, and one pel less on either side drops to 96.
  EXPECT_EQ(FontResolutionForScreen(1024, 768), 120);
  EXPECT_EQ(FontResolutionForScreen(1023, 768), 96);
  EXPECT_EQ(FontResolutionForScreen(1024, 767), 96);
  SetFontScreenSize(640, 480);
  FontState state;
  EXPECT_EQ(state.Metrics().dpi, 96);
  SetFontScreenSize(1024, 768);
  // A state keeps the font it has when the screen size changes; selecting its own request again
  // makes the font at the new resolution.
  state.Select(state.Request());
  EXPECT_EQ(state.Metrics().dpi, 120);
}

}  // namespace
}  // namespace pm
