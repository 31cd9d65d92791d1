/*
 * Draws text into in-memory surfaces and judges the result by the pels, the return values and the
 * current position. SurfacePS ties a surface filled with kPage to a presentation space, and its
 * helpers scan that surface, so a pel counts as drawn when it differs from the fill. Pairs of
 * surfaces compare one call with the same text drawn in pieces, or one background setting with
 * another. Text box queries serve as the measure for advance, extent and line breaking, so drawing
 * and measuring have to agree.
 */
#include "dos/codepage.h"
#include "gpi/ps.h"

#include <pm/font.h>
#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pm {
namespace {

// Ink cannot see a pel drawn in exactly this value, so it must stay different from the colours the
// tests draw with.
constexpr Pel kPage = 0x123456;

// The surface must stay declared before hps, since the constructor passes its address on when it
// creates the space.
struct SurfacePS {
  Surface surface;
  HPS hps;
  explicit SurfacePS(LONG cx = 160, LONG cy = 40, POINTL origin = {0, 0}, std::vector<RECTL> clip = {})
      : surface(cx, cy, kPage), hps(CreateSurfacePS(&surface, origin, std::move(clip))) {}
  ~SurfacePS() { GpiDestroyPS(hps); }
  // A failed ASSERT_TRUE returns from this helper only: the failure is recorded, but the calling
  // test goes on.
  void Font(const char *name) { ASSERT_TRUE(SelectFontByName(FindPresSpace(hps)->attrs.font, name)); }
  // Walks this surface's own width and height, so both surfaces are expected to have the same
  // size.
  bool SameAs(const SurfacePS &other) const {
    for (LONG y = 0; y < surface.Height(); ++y) {
      for (LONG x = 0; x < surface.Width(); ++x) {
        if (surface.At(x, y) != other.surface.At(x, y)) return false;
      }
    }
    return true;
  }
  // Finds the smallest rectangle round the changed pels, with the right and top edges exclusive.
  // The box starts inverted, so the first pel sets all four edges: on a 160 by 40 surface, a
  // single pel at (5, 9) turns {160, 40, 0, 0} into {5, 9, 6, 10}. Without ink xRight stays 0,
  // which the bad-call test relies on.
  RECTL Ink() const {
    RECTL box{surface.Width(), surface.Height(), 0, 0};
    for (LONG y = 0; y < surface.Height(); ++y) {
      for (LONG x = 0; x < surface.Width(); ++x) {
        if (surface.At(x, y) == kPage) continue;
        box = {std::min(box.xLeft, x), std::min(box.yBottom, y), std::max(box.xRight, x + 1), std::max(box.yTop, y + 1)};
      }
    }
    return box;
  }
};

Pel RgbOf(HPS hps, LONG colour) { return static_cast<Pel>(GpiQueryRGBColor(hps, 0, colour)); }

// True when every channel of p lies between those of a and b.
bool Between(Pel p, Pel a, Pel b) {
  for (int shift : {0, 8, 16}) {
    int c = (p >> shift) & 0xFF, lo = (a >> shift) & 0xFF, hi = (b >> shift) & 0xFF;
    // The two ends are ordered for each channel separately, because one colour may have more red
    // but less blue than the other.
    if (c < std::min(lo, hi) || c > std::max(lo, hi)) return false;
  }
  return true;
}

TEST(TextDraw, CharStringAdvancesTheCurrentPositionByTheTextBox) {
  for (const char *font : {"8.Helv", "10.Tms Rmn.Italic", "12.System Monospaced"}) {
    SCOPED_TRACE(font);
    SurfacePS whole, pieces;
    whole.Font(font);
    pieces.Font(font);
    char text[] = "Information";
    POINTL start{4, 12};
    ASSERT_EQ(GpiCharStringAt(whole.hps, &start, 11, text), GPI_OK);
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(whole.hps, 11, text, TXTBOX_COUNT, box));
    POINTL position;
    ASSERT_TRUE(GpiQueryCurrentPosition(whole.hps, &position));
    EXPECT_EQ(position.x, start.x + box[TXTBOX_CONCAT].x);
    EXPECT_EQ(position.y, start.y);

    // Drawing on from the current position gives the pels of one call.
    ASSERT_EQ(GpiCharStringAt(pieces.hps, &start, 5, text), GPI_OK);
    POINTL next;
    ASSERT_TRUE(GpiQueryCurrentPosition(pieces.hps, &next));
    ASSERT_EQ(GpiCharStringAt(pieces.hps, &next, 6, text + 5), GPI_OK);
    EXPECT_TRUE(whole.SameAs(pieces));
  }
}

TEST(TextDraw, DrawTextUsesItsColoursAndKeepsToItsRectangle) {
  SurfacePS ps;
  ps.Font("10.Helv.Bold");
  RECTL rect{10, 5, 150, 35};
  char text[] = "Programs";
  // The length -1 takes the text up to its terminating zero, and the result counts its 8
  // characters.
  EXPECT_EQ(WinDrawText(ps.hps, -1, text, &rect, CLR_BLUE, CLR_PALEGRAY, DT_CENTER | DT_VCENTER | DT_ERASERECT), 8);
  const Pel blue = RgbOf(ps.hps, CLR_BLUE), gray = RgbOf(ps.hps, CLR_PALEGRAY);
  int solid = 0;
  for (LONG y = 0; y < 40; ++y) {
    for (LONG x = 0; x < 160; ++x) {
      Pel p = ps.surface.At(x, y);
      // The right and top edges lie outside, so x runs from 10 to 149 and y from 5 to 34.
      bool inside = x >= 10 && x < 150 && y >= 5 && y < 35;
      if (!inside) {
        ASSERT_EQ(p, kPage) << x << "," << y;
        continue;
      }
      ASSERT_TRUE(Between(p, blue, gray)) << x << "," << y;
      solid += p == blue;
    }
  }
  // An erased rectangle without text would pass every Between check above; only a count of fully
  // blue pels shows that glyphs were drawn.
  EXPECT_GT(solid, 20);

  // With DT_TEXTATTRS the presentation space's own colours apply.
  SurfacePS attrs;
  ASSERT_TRUE(GpiSetColor(attrs.hps, CLR_RED));
  ASSERT_TRUE(GpiSetBackColor(attrs.hps, CLR_YELLOW));
  RECTL small{0, 0, 40, 20};
  WinDrawText(attrs.hps, 1, text, &small, CLR_BLUE, CLR_PALEGRAY, DT_TEXTATTRS | DT_ERASERECT);
  // This pel is in the last column of the erased rectangle, away from the single letter at its
  // left, so it shows the background alone.
  EXPECT_EQ(attrs.surface.At(39, 0), RgbOf(attrs.hps, CLR_YELLOW));
}

TEST(TextDraw, DrawTextHonoursOriginClipAndReportsWhatItChanged) {
  const std::vector<RECTL> clip{{0, 0, 60, 40}};
  // The origin moves the rectangle used below to x 20 to 160 and y 2 to 32, while the clip is in
  // surface coordinates and ends at x 60. Ink may therefore appear only between 20 and 60.
  SurfacePS ps(160, 40, POINTL{20, 2}, clip);
  std::vector<RECTL> damage;
  ASSERT_TRUE(SetDamageCallback(ps.hps, [&](const RECTL &r) { damage.push_back(r); }));
  RECTL rect{0, 0, 140, 30};
  char text[] = "A long line of text";
  EXPECT_EQ(WinDrawText(ps.hps, 19, text, &rect, CLR_BLACK, CLR_WHITE, DT_LEFT | DT_VCENTER), 19);
  RECTL ink = ps.Ink();
  EXPECT_GE(ink.xLeft, 20);
  EXPECT_LE(ink.xRight, 60);
  EXPECT_GE(ink.yBottom, 2);
  // The whole call makes one report, which must cover all the ink yet not reach past the clip.
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_LE(damage[0].xLeft, ink.xLeft);
  EXPECT_GE(damage[0].xRight, ink.xRight);
  EXPECT_LE(damage[0].yBottom, ink.yBottom);
  EXPECT_GE(damage[0].yTop, ink.yTop);
  EXPECT_LE(damage[0].xRight, 60);
}

TEST(TextDraw, QueryExtentAndBadCallsDrawNothing) {
  SurfacePS ps;
  char text[] = "Extent";
  RECTL rect{0, 0, 160, 40};
  // The query flag wins over the erase flag: rect is replaced by the extent of the text and
  // nothing is painted.
  EXPECT_EQ(WinDrawText(ps.hps, -1, text, &rect, CLR_BLACK, CLR_WHITE, DT_QUERYEXTENT | DT_CENTER | DT_VCENTER | DT_ERASERECT), 6);
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(ps.hps, 6, text, TXTBOX_COUNT, box));
  EXPECT_EQ(rect.xRight - rect.xLeft, box[TXTBOX_CONCAT].x);
  EXPECT_EQ(rect.yTop - rect.yBottom, box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y);
  RECTL full{0, 0, 160, 40};
  EXPECT_EQ(WinDrawText(ps.hps, -1, nullptr, &full, CLR_BLACK, CLR_WHITE, DT_ERASERECT), 0);
  EXPECT_EQ(WinDrawText(ps.hps, -1, text, nullptr, CLR_BLACK, CLR_WHITE, DT_ERASERECT), 0);
  EXPECT_EQ(WinDrawText(ps.hps, -2, text, &full, CLR_BLACK, CLR_WHITE, DT_ERASERECT), 0);
  EXPECT_EQ(WinDrawText(NULLHANDLE, -1, text, &full, CLR_BLACK, CLR_WHITE, DT_ERASERECT), 0);
  EXPECT_EQ(WinDrawText(ps.hps, -1, text, &full, 0x7777777, CLR_WHITE, DT_ERASERECT), 0);
  POINTL at{0, 10};
  EXPECT_EQ(GpiCharStringAt(ps.hps, nullptr, 6, text), GPI_ERROR);
  EXPECT_EQ(GpiCharStringAt(ps.hps, &at, -1, text), GPI_ERROR);
  EXPECT_EQ(GpiCharStringAt(ps.hps, &at, 6, nullptr), GPI_ERROR);
  EXPECT_EQ(GpiCharStringAt(NULLHANDLE, &at, 6, text), GPI_ERROR);
  // Ink's right edge is 0 only if no pel changed, so this one check covers all the calls on ps
  // above, the extent query included.
  EXPECT_EQ(ps.Ink().xRight, 0);
}

TEST(TextDraw, CharStringOverpaintsItsBackgroundOnlyWhenAsked) {
  SurfacePS plain, painted;
  char text[] = "ij";
  POINTL at{5, 10};
  ASSERT_TRUE(GpiSetBackColor(painted.hps, CLR_YELLOW));
  ASSERT_TRUE(GpiSetBackMix(painted.hps, BM_OVERPAINT));
  GpiCharStringAt(plain.hps, &at, 2, text);
  GpiCharStringAt(painted.hps, &at, 2, text);
  // Just right of the pen start, on the baseline's row below the glyphs.
  EXPECT_EQ(plain.surface.At(5, 9), kPage);
  EXPECT_EQ(painted.surface.At(5, 9), RgbOf(painted.hps, CLR_YELLOW));
}

TEST(TextDraw, DoubleByteTextDrawsAsWholeGlyphs) {
  setenv("PM_CODEPAGE", "932", 1);
  if (ProcessCodePage() != 932) GTEST_SKIP() << "code page already fixed at " << ProcessCodePage();
  SurfacePS whole, pieces;
  char text[] = "\x93\xFA\x96\x7B\x82\xA0";  // two kanji and a hiragana
  POINTL at{3, 10};
  ASSERT_EQ(GpiCharStringAt(whole.hps, &at, 6, text), GPI_OK);
  // Each step draws one character of two bytes. The position is also queried in the first round,
  // but used only from the second on, when it is where the previous character ended.
  for (int i = 0; i < 6; i += 2) {
    POINTL next;
    ASSERT_TRUE(GpiQueryCurrentPosition(pieces.hps, &next));
    ASSERT_EQ(GpiCharStringAt(pieces.hps, i == 0 ? &at : &next, 2, text + i), GPI_OK);
  }
  EXPECT_TRUE(whole.SameAs(pieces));
  FONTMETRICS fm{};
  ASSERT_TRUE(GpiQueryFontMetrics(whole.hps, sizeof fm, &fm));
  RECTL ink = whole.Ink();
  EXPECT_GE(ink.xRight - ink.xLeft, 2 * fm.lEmHeight);
  EXPECT_GE(ink.yTop - ink.yBottom, fm.lEmHeight / 2);
  // Word breaking never splits a character: a line one pel too narrow for
  // the three ends after the second, at a character boundary.
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(whole.hps, 6, text, TXTBOX_COUNT, box));
  // If each character advanced 12 pels, the text would need 36 and the rectangle would offer 35.
  // Two characters fit, so the result is 4 bytes, not 5.
  RECTL rect{0, 0, box[TXTBOX_CONCAT].x - 1, 40};
  EXPECT_EQ(WinDrawText(whole.hps, 6, text, &rect, CLR_BLACK, CLR_WHITE, DT_WORDBREAK), 4);
}

}  // namespace
}  // namespace pm
