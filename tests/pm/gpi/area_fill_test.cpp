// Areas and rectangle fills, pel by pel.
#include "support/pel_canvas.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

namespace {

using kliv::test::PelCanvas;
using kliv::test::Rows;

// Draws areas and filled rectangles on small canvases and compares the pels with pictures written
// as text. The area tests open an area, hand it figures through Figure and end it, and only then
// look for the fill; the rectangle tests fill in a single call. Pictures list the top row first,
// so y = 0 is the last string, and this legend turns pel values into their characters. Each test
// makes its own canvas, so no drawing carries over from one test to the next.
const std::map<pm::Pel, char> kLegend = {{0x000000, '.'}, {0xFFFFFF, '#'}, {0xFF0000, 'r'}};

// Leaves the last side undrawn, so the area has to close the figure itself. There must be at least
// one point, because pts[0] is read unconditionally.
void Figure(HPS hps, std::vector<POINTL> pts) {
  GpiMove(hps, &pts[0]);
  GpiPolyLine(hps, static_cast<LONG>(pts.size() - 1), pts.data() + 1);
}

TEST(Area, TriangleIsFilledWithItsBoundary) {
  PelCanvas c(10, 7);
  GpiSetColor(c.hps(), RGB_WHITE);
  // BA_NOBOUNDARY does not shrink the fill. In row 2 the exact edge is at x = 8 - 7/4 = 6.25, yet
  // column 7 is lit, because the line from (8,1) passes x = 7 at y = 1.57, which rounds to 2.
  ASSERT_TRUE(GpiBeginArea(c.hps(), BA_NOBOUNDARY | BA_ALTERNATE | BA_INCL));
  Figure(c.hps(), {{1, 1}, {8, 1}, {1, 5}});
  // The boundary's own pels count, also where they lie just outside the exact edge.
  // Nothing is drawn before the area ends.
  EXPECT_EQ(c.At(1, 1), 0u);
  EXPECT_EQ(GpiEndArea(c.hps()), GPI_OK);
  EXPECT_EQ(c.Picture(kLegend), Rows({
                                    "..........",
                                    ".#........",
                                    ".###......",
                                    ".#####....",
                                    ".#######..",
                                    ".########.",
                                    "..........",
                                }));
}

// Two overlapping squares in one area: alternate filling leaves the overlap
// open (its outline stays), winding fills it.
TEST(Area, AlternateAndWindingRules) {
  for (bool winding : {false, true}) {
    SCOPED_TRACE(winding);
    // A fresh canvas for each rule, or the pels of the first round would show in the second.
    PelCanvas c(10, 10);
    GpiSetColor(c.hps(), RGB_WHITE);
    GpiBeginArea(c.hps(), winding ? BA_WINDING : BA_ALTERNATE);
    Figure(c.hps(), {{1, 1}, {6, 1}, {6, 6}, {1, 6}});
    // Both squares run the same way round, so the winding count in the overlap is 2 and it is
    // filled. With opposite directions the counts would cancel to 0.
    Figure(c.hps(), {{3, 3}, {8, 3}, {8, 8}, {3, 8}});
    GpiEndArea(c.hps());
    if (!winding) {
      // The squares share columns and rows 3..6. Their outlines take 3 and 6, so only the 2 x 2
      // block at 4..5 stays open.
      EXPECT_EQ(c.Picture(kLegend), Rows({
                                        "..........",
                                        "...######.",
                                        "...######.",
                                        ".########.",
                                        ".###..###.",
                                        ".###..###.",
                                        ".########.",
                                        ".######...",
                                        ".######...",
                                        "..........",
                                    }));
    }
    // Inside the overlap, away from both outlines.
    EXPECT_EQ(c.At(4, 4) != 0, winding);
    EXPECT_EQ(c.At(5, 5) != 0, winding);
    // The outlines of both figures belong to the area either way.
    for (POINTL p : {POINTL{3, 4}, POINTL{6, 4}, POINTL{4, 3}, POINTL{4, 6}, POINTL{2, 2}, POINTL{7, 7}})
      EXPECT_NE(c.At(p.x, p.y), 0u) << p.x << "," << p.y;
    EXPECT_EQ(c.At(9, 9), 0u);
    EXPECT_EQ(c.At(0, 0), 0u);
  }
}

TEST(Area, MisuseIsRefused) {
  PelCanvas c(4, 4);
  EXPECT_EQ(GpiEndArea(c.hps()), GPI_ERROR);
  EXPECT_TRUE(GpiBeginArea(c.hps(), 0));
  // Areas do not nest. The refused call leaves the first area open, which is why the next
  // GpiEndArea still succeeds.
  EXPECT_FALSE(GpiBeginArea(c.hps(), 0));
  EXPECT_EQ(GpiEndArea(c.hps()), GPI_OK);  // empty: nothing drawn
  EXPECT_FALSE(GpiBeginArea(c.hps(), 0x80));
  EXPECT_EQ(c.Picture(kLegend), Rows({"....", "....", "....", "...."}));
}

TEST(Area, HugeFiguresAreClippedNotWalked) {
  PelCanvas c(5, 3);
  GpiSetColor(c.hps(), RGB_WHITE);
  GpiBeginArea(c.hps(), 0);
  // The sides span up to 4000000000 pels, more than a signed 32-bit difference holds. The canvas
  // lies well inside: at y = 0 the triangle reaches from about -1000000000 to 1000000000.
  Figure(c.hps(), {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}});
  GpiEndArea(c.hps());
  EXPECT_EQ(c.Picture(kLegend), Rows({"#####", "#####", "#####"}));
}

TEST(FillRect, ExcludesRightAndTopAndFollowsTheClip) {
  // The origin puts the presentation space's (0, 0) at surface (1, 1), while the clip rectangles
  // are in surface coordinates: columns 0..4 and 6..7 are open.
  PelCanvas c(8, 6, 0, POINTL{1, 1}, {RECTL{0, 0, 5, 6}, RECTL{6, 0, 8, 6}});
  RECTL r{0, 0, 6, 3};  // surface (1..6, 1..3), with column 5 clipped away
  EXPECT_TRUE(WinFillRect(c.hps(), &r, RGB_RED));
  EXPECT_EQ(c.Picture(kLegend), Rows({
                                    "........",
                                    "........",
                                    ".rrrr.r.",
                                    ".rrrr.r.",
                                    ".rrrr.r.",
                                    "........",
                                }));
  // A rectangle of no width or with its edges swapped counts as success, unlike a bad colour or a
  // null pointer.
  RECTL empty{3, 3, 3, 9}, inverted{5, 5, 2, 2};
  EXPECT_TRUE(WinFillRect(c.hps(), &empty, RGB_WHITE));
  EXPECT_TRUE(WinFillRect(c.hps(), &inverted, RGB_WHITE));
  EXPECT_FALSE(WinFillRect(c.hps(), &r, 0x1000000));  // not an RGB value
  EXPECT_FALSE(WinFillRect(c.hps(), nullptr, RGB_RED));
  // Moving the right edge by the origin's 1 would pass the end of 32 bits, so this catches a sum
  // that wraps round and loses the fill.
  RECTL huge{-2147483647, -2147483647, 2147483647, 2147483647};
  EXPECT_TRUE(WinFillRect(c.hps(), &huge, RGB_WHITE));
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
  // Even a fill larger than the surface must leave the closed column alone.
  EXPECT_EQ(c.At(5, 0), 0u);
}

TEST(FillRect, DrawingReportsTheChangedRectangle) {
  PelCanvas c(8, 6, 0, POINTL{2, 1});
  std::vector<RECTL> damage;
  pm::SetDamageCallback(c.hps(), [&damage](const RECTL &r) { damage.push_back(r); });
  // On the surface this is x from -3 to 5 and y from 1 to 3. The report holds the part that lies
  // on the surface, so the left edge becomes 0.
  RECTL r{-5, 0, 3, 2};
  WinFillRect(c.hps(), &r, RGB_RED);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].xLeft, 0);
  EXPECT_EQ(damage[0].yBottom, 1);
  EXPECT_EQ(damage[0].xRight, 5);
  EXPECT_EQ(damage[0].yTop, 3);
  RECTL outside{20, 20, 30, 30};
  WinFillRect(c.hps(), &outside, RGB_RED);
  // A fill that touches no pel makes no report at all, not even an empty rectangle.
  EXPECT_EQ(damage.size(), 1u);
}

}  // namespace
