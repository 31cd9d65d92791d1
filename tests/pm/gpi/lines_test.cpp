// Lines and polylines, pel by pel.
#include "support/pel_canvas.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <utility>

namespace {

using kliv::test::PelCanvas;
using kliv::test::Rows;

// Draws lines, polylines and boxes on small canvases and checks which pels light up and where the
// current position ends. A line starts at the position GpiMove set and ends at its own end point,
// which becomes the new position; a box starts there too but leaves it in place. Results are
// compared as pictures with the top row first or, for mirrored lines, as sets of lit pels from
// Lit. Clipping and extreme coordinates are tested as well, one of them against the clock.
const std::map<pm::Pel, char> kLegend = {{0x000000, '.'}, {0xFFFFFF, '#'}};

void Line(HPS hps, POINTL from, POINTL to) {
  GpiMove(hps, &from);
  GpiLine(hps, &to);
}

// Collects the pels that are not 0, so the canvas must start out black. cx and cy should not
// exceed its size. As a set, the result does not depend on drawing order.
std::set<std::pair<LONG, LONG>> Lit(const PelCanvas &c, LONG cx, LONG cy) {
  std::set<std::pair<LONG, LONG>> lit;
  for (LONG y = 0; y < cy; ++y)
    for (LONG x = 0; x < cx; ++x)
      if (c.At(x, y) != 0) lit.insert({x, y});
  return lit;
}

TEST(Lines, ShallowLineHasBothEndPointsAndNearestRows) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    PelCanvas c(10, 6);
    GpiSetColor(c.hps(), RGB_WHITE);
    // The slope is 3/7: x = 3 gives y = 1.86, so row 2, and x = 4 gives 2.29, row 2 again. With 7
    // steps no value falls halfway between rows, so both directions must light the same pels.
    POINTL a{1, 1}, b{8, 4};
    if (reversed) std::swap(a, b);
    Line(c.hps(), a, b);
    EXPECT_EQ(c.Picture(kLegend), Rows({
                                      "..........",
                                      ".......##.",
                                      ".....##...",
                                      "...##.....",
                                      ".##.......",
                                      "..........",
                                  }));
    POINTL pos{};
    GpiQueryCurrentPosition(c.hps(), &pos);
    EXPECT_EQ(pos.x, b.x);
    EXPECT_EQ(pos.y, b.y);
  }
}

// A line into each octant is the mirror image of the first octant's line.
TEST(Lines, EveryOctantMirrorsTheFirst) {
  const POINTL centre{10, 10};
  auto draw = [&](LONG dx, LONG dy) {
    // The centre leaves 10 pels on every side, so a line reaching 7 is never cut.
    PelCanvas c(21, 21);
    GpiSetColor(c.hps(), RGB_WHITE);
    Line(c.hps(), centre, POINTL{centre.x + dx, centre.y + dy});
    return Lit(c, 21, 21);
  };
  std::set<std::pair<LONG, LONG>> first = draw(7, 3);
  // One pel per column from 0 to 7, both ends included.
  ASSERT_EQ(first.size(), 8u);
  struct Octant {
    LONG dx, dy;
    bool swapAxes;
    LONG sx, sy;  // signs applied after the swap
  };
  const Octant octants[] = {{3, 7, true, 1, 1},    {-3, 7, true, -1, 1},  {-7, 3, false, -1, 1},
                            {-7, -3, false, -1, -1}, {-3, -7, true, -1, -1}, {3, -7, true, 1, -1},
                            {7, -3, false, 1, -1}};
  for (const Octant &o : octants) {
    SCOPED_TRACE(testing::Message() << o.dx << "," << o.dy);
    std::set<std::pair<LONG, LONG>> want;
    for (auto [x, y] : first) {
      LONG rx = x - centre.x, ry = y - centre.y;
      // Swap first, then apply the signs. For the octant {-3, 7} the end (7, 3) becomes (3, 7) and
      // then (-3, 7); the other order would put the minus on the wrong axis.
      if (o.swapAxes) std::swap(rx, ry);
      want.insert({centre.x + o.sx * rx, centre.y + o.sy * ry});
    }
    EXPECT_EQ(draw(o.dx, o.dy), want);
  }
}

TEST(Lines, ClippedToRectanglesAtAnOrigin) {
  // The presentation space's (0, 0) is surface (2, 1); only surface (3..5, 2..4) is open.
  PelCanvas c(10, 8, 0, POINTL{2, 1}, {RECTL{3, 2, 6, 5}});
  GpiSetColor(c.hps(), RGB_WHITE);
  // On the surface the line runs through the pels (x, x - 1). Within the open columns and rows
  // these are (3,2), (4,3) and (5,4).
  Line(c.hps(), POINTL{-20, -20}, POINTL{20, 20});
  EXPECT_EQ(c.Picture(kLegend), Rows({
                                    "..........",
                                    "..........",
                                    "..........",
                                    ".....#....",
                                    "....#.....",
                                    "...#......",
                                    "..........",
                                    "..........",
                                }));
}

TEST(Lines, FarEndPointsDoNotHang) {
  PelCanvas c(10, 3);
  GpiSetColor(c.hps(), RGB_WHITE);
  auto start = std::chrono::steady_clock::now();
  // The ends are 4294967294 apart, too far for a signed 32-bit difference and too many steps to
  // walk within the second allowed below.
  Line(c.hps(), POINTL{-2147483647, 1}, POINTL{2147483647, 1});
  Line(c.hps(), POINTL{0, -2147483647}, POINTL{0, 2147483647});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(c.Picture(kLegend), Rows({"#.........", "##########", "#........."}));
}

TEST(PolyLine, DrawsEveryPointOnceFromTheCurrentPosition) {
  // Under XOR a joint drawn twice would come out black.
  PelCanvas c(7, 6);
  GpiSetColor(c.hps(), RGB_WHITE);
  GpiSetMix(c.hps(), FM_XOR);
  POINTL start{1, 1};
  GpiMove(c.hps(), &start);
  // Three sides from (1,1). A polyline is not closed, so the left side stays open and the position
  // ends at (1,4).
  POINTL pts[] = {{5, 1}, {5, 4}, {1, 4}};
  EXPECT_EQ(GpiPolyLine(c.hps(), 3, pts), GPI_OK);
  EXPECT_EQ(c.Picture(kLegend), Rows({
                                    ".......",
                                    ".#####.",
                                    ".....#.",
                                    ".....#.",
                                    ".#####.",
                                    ".......",
                                }));
  POINTL pos{};
  GpiQueryCurrentPosition(c.hps(), &pos);
  EXPECT_EQ(pos.x, 1);
  EXPECT_EQ(pos.y, 4);
  EXPECT_EQ(GpiPolyLine(c.hps(), -1, pts), GPI_ERROR);
  EXPECT_EQ(GpiPolyLine(c.hps(), 1, nullptr), GPI_ERROR);
  EXPECT_EQ(GpiLine(0x40000123, pts), GPI_ERROR);
}

TEST(Box, OutlineFillAndBothCornersIncluded) {
  PelCanvas c(6, 5);
  GpiSetColor(c.hps(), RGB_WHITE);
  // The corners come in as upper right and lower left, so the box must put them in order itself.
  POINTL a{4, 3}, b{1, 1};
  GpiMove(c.hps(), &a);
  EXPECT_EQ(GpiBox(c.hps(), DRO_OUTLINE, &b, 0, 0), GPI_OK);
  EXPECT_EQ(c.Picture(kLegend), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
  // This box starts from (4,3) again, so the outline call has left the current position alone. Had
  // it moved to b, the inside would stay open.
  EXPECT_EQ(GpiBox(c.hps(), DRO_FILL, &b, 0, 0), GPI_OK);
  EXPECT_EQ(c.Picture(kLegend), Rows({"......", ".####.", ".####.", ".####.", "......"}));
  // Rounded corners are refused rather than drawn square.
  EXPECT_EQ(GpiBox(c.hps(), DRO_OUTLINE, &b, 2, 2), GPI_ERROR);
}

}  // namespace
