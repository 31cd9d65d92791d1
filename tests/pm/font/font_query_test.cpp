/*
 * Checks the font metrics and text box queries of a presentation space that draws on an in-memory
 * surface. The tests make a SurfacePS, may select a font by name in its font state, and compare
 * what the two queries report with each other, with the dialog character box or with the advance
 * of the decoded text. Most sizes are therefore checked as relations, not as fixed pel counts. The
 * double-byte test needs process code page 932, which must be set before its first use, and skips
 * itself otherwise.
 */
#include "dos/codepage.h"
#include "gpi/dialog_font.h"
#include "gpi/ps.h"
#include "gpi/text_layout.h"

#include <pm/font.h>
#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace pm {
namespace {

// The surface is declared before hps because members are initialised in that order and the space
// is created with the surface's address. The destructor body destroys the space while the surface
// still exists.
struct SurfacePS {
  Surface surface{120, 40, 0xFFFFFF};
  HPS hps = CreateSurfacePS(&surface, POINTL{0, 0}, {});
  ~SurfacePS() { GpiDestroyPS(hps); }
  // Returns the live state by reference, so a font selected through it is the one that later
  // queries on the same hps report.
  FontState &Font() { return FindPresSpace(hps)->attrs.font; }
};

TEST(FontQuery, MetricsOfTheDefaultFontMatchTheDialogBox) {
  SurfacePS ps;
  FONTMETRICS fm{};
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof fm, &fm));
  CharBox box = DialogCharBox(1024, 768);
  EXPECT_EQ(fm.lMaxBaselineExt, box.height);
  EXPECT_EQ(fm.lAveCharWidth, box.averageWidth);
  EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
  EXPECT_EQ(fm.lInternalLeading, fm.lMaxBaselineExt - fm.lEmHeight);
  EXPECT_STREQ(fm.szFacename, "Helv");
  EXPECT_GT(std::strlen(fm.szFamilyname), 0u);
  // The size is in tenths of a point: 80 is 8 points, as 180 is 18 points in the next test.
  EXPECT_EQ(fm.sNominalPointSize, 80);
  EXPECT_EQ(fm.sXDeviceRes, 120);
  EXPECT_EQ(fm.usWeightClass, 5);
  EXPECT_EQ(fm.fsSelection, 0);
  EXPECT_EQ(fm.fsType & FM_TYPE_FIXED, 0);
}

TEST(FontQuery, MetricsFollowTheSelectedFontAndSavedStates) {
  SurfacePS ps;
  FONTMETRICS small{}, large{};
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof small, &small));
  LONG saved = GpiSavePS(ps.hps);
  // Selected after the save, so GpiRestorePS has to bring the 8-point default back.
  ASSERT_TRUE(SelectFontByName(ps.Font(), "18.Helv.Bold.Italic"));
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof large, &large));
  EXPECT_EQ(large.sNominalPointSize, 180);
  EXPECT_EQ(large.fsSelection, FM_SEL_BOLD | FM_SEL_ITALIC);
  EXPECT_EQ(large.usWeightClass, 7);
  EXPECT_GT(large.lMaxBaselineExt, small.lMaxBaselineExt * 2);
  ASSERT_TRUE(GpiRestorePS(ps.hps, saved));
  FONTMETRICS again{};
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof again, &again));
  EXPECT_EQ(again.sNominalPointSize, 80);
  EXPECT_EQ(again.lMaxBaselineExt, small.lMaxBaselineExt);
  ASSERT_TRUE(SelectFontByName(ps.Font(), "10.Courier"));
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof again, &again));
  EXPECT_EQ(again.fsType & FM_TYPE_FIXED, FM_TYPE_FIXED);
}

TEST(FontQuery, MetricsCopyOnlyTheLengthAskedForAndRefuseBadCalls) {
  SurfacePS ps;
  FONTMETRICS fm;
  // A marker fill makes untouched bytes visible: after a query for 4 bytes, byte 4 must still hold
  // 0xAB, while the first four must not all do so.
  std::memset(&fm, 0xAB, sizeof fm);
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, 4, &fm));
  EXPECT_EQ(fm.szFamilyname[4], static_cast<CHAR>(0xAB));
  EXPECT_NE(std::memcmp(fm.szFamilyname, "\xAB\xAB\xAB\xAB", 4), 0);
  // With a length of zero there is nothing to copy, so a null buffer is accepted; with the full
  // length it is refused.
  EXPECT_TRUE(GpiQueryFontMetrics(ps.hps, 0, nullptr));
  EXPECT_FALSE(GpiQueryFontMetrics(ps.hps, -1, &fm));
  EXPECT_FALSE(GpiQueryFontMetrics(ps.hps, sizeof fm, nullptr));
  EXPECT_FALSE(GpiQueryFontMetrics(NULLHANDLE, sizeof fm, &fm));
  HPS gone = CreateSurfacePS(&ps.surface, POINTL{0, 0}, {});
  GpiDestroyPS(gone);
  EXPECT_FALSE(GpiQueryFontMetrics(gone, sizeof fm, &fm));
}

TEST(FontQuery, TextBoxGivesAllFivePoints) {
  SurfacePS ps;
  ASSERT_TRUE(SelectFontByName(ps.Font(), "10.Helv"));
  FONTMETRICS fm{};
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof fm, &fm));
  char text[] = "Notebook";
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 8, text, TXTBOX_COUNT, box));
  LONG width = AdvanceOfText(ps.Font().Current(), DecodeProcessText(text));
  EXPECT_GT(width, 0);
  // The points are relative to the start of the baseline, so the bottom corners have a negative y.
  // The last one is where following text would begin.
  const POINTL expected[TXTBOX_COUNT] = {
      {0, fm.lMaxAscender}, {0, -fm.lMaxDescender}, {width, fm.lMaxAscender}, {width, -fm.lMaxDescender}, {width, 0}};
  for (LONG i = 0; i < TXTBOX_COUNT; ++i) {
    EXPECT_EQ(box[i].x, expected[i].x) << i;
    EXPECT_EQ(box[i].y, expected[i].y) << i;
  }
  // Widths add up: the concatenation point of a whole is the sum of its parts.
  POINTL head[TXTBOX_COUNT], tail[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 3, text, TXTBOX_COUNT, head));
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 5, text + 3, TXTBOX_COUNT, tail));
  EXPECT_EQ(head[TXTBOX_CONCAT].x + tail[TXTBOX_CONCAT].x, width);
}

TEST(FontQuery, TextBoxFillsOnlyThePointsAskedForAndRefusesBadCalls) {
  SurfacePS ps;
  char text[] = "ab";
  // The sevens mark points that were not written: asking for two must leave box[2] alone.
  POINTL box[TXTBOX_COUNT] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}};
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 2, text, 2, box));
  EXPECT_EQ(box[1].x, 0);
  EXPECT_EQ(box[2].x, 7);
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 0, text, TXTBOX_COUNT, box));
  EXPECT_EQ(box[TXTBOX_CONCAT].x, 0);
  EXPECT_TRUE(GpiQueryTextBox(ps.hps, 2, text, 9, box));  // more than five: five
  EXPECT_FALSE(GpiQueryTextBox(ps.hps, -1, text, TXTBOX_COUNT, box));
  EXPECT_FALSE(GpiQueryTextBox(ps.hps, 2, nullptr, TXTBOX_COUNT, box));
  EXPECT_FALSE(GpiQueryTextBox(ps.hps, 2, text, TXTBOX_COUNT, nullptr));
  EXPECT_FALSE(GpiQueryTextBox(ps.hps, 2, text, -1, box));
  EXPECT_FALSE(GpiQueryTextBox(NULLHANDLE, 2, text, TXTBOX_COUNT, box));
}

TEST(FontQuery, DoubleByteTextMeasuresOneGlyphPerCharacter) {
  setenv("PM_CODEPAGE", "932", 1);
  if (ProcessCodePage() != 932) GTEST_SKIP() << "code page already fixed at " << ProcessCodePage();
  SurfacePS ps;
  // The second character's trail byte, 0x7B, is an ASCII brace when read alone, so reading byte by
  // byte would measure a different text.
  char text[] = "\x93\xFA\x96\x7B";  // two kanji
  POINTL both[TXTBOX_COUNT], first[TXTBOX_COUNT], second[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 4, text, TXTBOX_COUNT, both));
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 2, text, TXTBOX_COUNT, first));
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 2, text + 2, TXTBOX_COUNT, second));
  FONTMETRICS fm{};
  ASSERT_TRUE(GpiQueryFontMetrics(ps.hps, sizeof fm, &fm));
  EXPECT_EQ(fm.usCodePage, 932);
  // Each character is one full-width glyph, not two single-byte ones.
  EXPECT_GE(first[TXTBOX_CONCAT].x, fm.lEmHeight * 4 / 5);
  // The margin is a fifth either way: an em height of 15, for example, accepts advances from 12 to
  // 18 pels.
  EXPECT_LE(first[TXTBOX_CONCAT].x, fm.lEmHeight * 6 / 5);
  EXPECT_EQ(both[TXTBOX_CONCAT].x, first[TXTBOX_CONCAT].x + second[TXTBOX_CONCAT].x);
  // A lone lead byte is one replacement character, not half a glyph.
  POINTL lone[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 1, text, TXTBOX_COUNT, lone));
  EXPECT_GT(lone[TXTBOX_CONCAT].x, 0);
}

}  // namespace
}  // namespace pm
