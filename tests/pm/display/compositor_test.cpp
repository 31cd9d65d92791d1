// The compositor on tiny desktops: which pels the stack shows, and which
// rectangles it reports as changed, so that a backend redraws only those.
#include "display/compositor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pm::DisplayLayer;
using pm::Pel;
using pm::Surface;

constexpr Pel kBack = 0x000000;
constexpr Pel kRed = 0xFF0000;
constexpr Pel kBlue = 0x0000FF;
constexpr Pel kGreen = 0x00FF00;

std::shared_ptr<Surface> Solid(LONG cx, LONG cy, Pel pel) { return std::make_shared<Surface>(cx, cy, pel); }

// The damage list stays empty, which tells the compositor that the surface's pels are unchanged;
// tests that alter pels add it themselves.
DisplayLayer Layer(HWND hwnd, std::shared_ptr<Surface> surface, LONG x, LONG y, bool visible = true) {
  DisplayLayer layer;
  layer.hwnd = hwnd;
  layer.surface = std::move(surface);
  layer.x = x;
  layer.y = y;
  layer.visible = visible;
  return layer;
}

// The desktop as rows of characters, top row first: '.' background, R, B, G.
std::string Picture(const Surface &s) {
  std::string out;
  // Row 0 is the bottom row, so the count runs downwards.
  for (LONG y = s.Height() - 1; y >= 0; --y) {
    for (LONG x = 0; x < s.Width(); ++x) {
      Pel p = s.At(x, y);
      out += p == kBack ? '.' : p == kRed ? 'R' : p == kBlue ? 'B' : p == kGreen ? 'G' : '?';
    }
    out += '\n';
  }
  return out;
}

// Each rectangle reads (left,bottom,right,top) with right and top exclusive: a 4 by 3 window at
// the origin is (0,0,4,3). No rectangles give an empty string.
std::string Rects(const std::vector<RECTL> &rects) {
  std::string out;
  for (const RECTL &r : rects)
    out += "(" + std::to_string(r.xLeft) + "," + std::to_string(r.yBottom) + "," + std::to_string(r.xRight) + "," +
           std::to_string(r.yTop) + ")";
  return out;
}

TEST(Compositor, StacksWindowsBottomFirstAndClipsToTheDesktop) {
  pm::Compositor c(8, 4, kBack);
  auto red = Solid(4, 3, kRed);
  auto blue = Solid(4, 2, kBlue);
  auto green = Solid(3, 3, kGreen);
  // The first layer lies lowest. Green is 3 by 3 at (6,2) on an 8 by 4 desktop, so only 2 by 2 of
  // it shows; layer 4 is hidden, or it would turn the lower left corner green.
  c.Update({Layer(1, red, 0, 0), Layer(2, blue, 2, 1), Layer(3, green, 6, 2), Layer(4, Solid(2, 2, kGreen), 0, 0, false)});
  EXPECT_EQ(Picture(c.Desktop()),
            "......GG\n"
            "RRBBBBGG\n"
            "RRBBBB..\n"
            "RRRR....\n");
}

TEST(Compositor, ReportsOnlyWhatChanged) {
  auto red = Solid(4, 3, kRed);
  auto blue = Solid(2, 2, kBlue);
  struct Step {
    const char *what;
    std::vector<DisplayLayer> layers;
    std::string dirty;
  };
  DisplayLayer damaged = Layer(1, red, 0, 0);
  damaged.damage = {{1, 1, 2, 2}, {10, 10, 20, 20}};  // the second lies outside the surface
  // All steps run through one compositor and each is compared with the one before it, so inserting
  // or reordering a step changes the rectangles expected after it.
  std::vector<Step> steps;
  steps.push_back({"first appearance", {Layer(1, red, 0, 0)}, "(0,0,4,3)"});
  steps.push_back({"nothing changed", {Layer(1, red, 0, 0)}, ""});
  steps.push_back({"damage inside a window", {damaged}, "(1,1,2,2)"});
  steps.push_back({"a second window appears", {Layer(1, red, 0, 0), Layer(2, blue, 5, 0)}, "(5,0,7,2)"});
  // The old place (5,0,7,2) and the new one (5,2,7,4) share an edge and are merged into one
  // rectangle.
  steps.push_back({"it moves: old and new place", {Layer(1, red, 0, 0), Layer(2, blue, 5, 2)}, "(5,0,7,4)"});
  steps.push_back({"it is hidden", {Layer(1, red, 0, 0), Layer(2, blue, 5, 2, false)}, "(5,2,7,4)"});
  // Blue would reach to (9,5) and is cut to the desktop's 8 by 4.
  steps.push_back({"shown again partly off the desktop", {Layer(1, red, 0, 0), Layer(2, blue, 7, 3)}, "(7,3,8,4)"});
  steps.push_back({"restacked apart: nothing to show", {Layer(2, blue, 7, 3), Layer(1, red, 0, 0)}, ""});
  // Blue now lies under red, yet its whole new place is reported, including the pel at (3,2) that
  // red covers.
  steps.push_back({"moved over the other", {Layer(2, blue, 3, 2), Layer(1, red, 0, 0)}, "(7,3,8,4)(3,2,5,4)"});
  // Red spans (0,0,4,3) and blue (3,2,5,4); only their common part can look different after a
  // restack.
  steps.push_back({"restacked: where they overlap", {Layer(1, red, 0, 0), Layer(2, blue, 3, 2)}, "(3,2,4,3)"});
  steps.push_back({"destroyed", {Layer(1, red, 0, 0)}, "(3,2,5,4)"});
  pm::Compositor c(8, 4, kBack);
  for (Step &step : steps) EXPECT_EQ(Rects(c.Update(std::move(step.layers))), step.dirty) << step.what;
}

TEST(Compositor, SurfaceResizedInPlaceRecomposesOldAndNewArea) {
  pm::Compositor c(8, 4, kBack);
  auto red = Solid(4, 3, kRed);
  c.Update({Layer(1, red, 0, 0)});
  // The layer shares this surface, so its former size can no longer be read from it; the
  // compositor must have kept the 4 by 3 itself to clear what the 2 by 1 leaves behind.
  red->Resize(2, 1, kRed);
  EXPECT_EQ(Rects(c.Update({Layer(1, red, 0, 0)})), "(0,0,4,3)");
  EXPECT_EQ(Picture(c.Desktop()),
            "........\n"
            "........\n"
            "........\n"
            "RR......\n");
}

TEST(Compositor, MoveUncoversTheWindowBelow) {
  pm::Compositor c(6, 3, kBack);
  auto red = Solid(4, 3, kRed);
  auto blue = Solid(2, 2, kBlue);
  c.Update({Layer(1, red, 0, 0), Layer(2, blue, 1, 1)});
  ASSERT_EQ(Picture(c.Desktop()), "RBBR..\nRBBR..\nRRRR..\n");
  // Red carries no damage here: the pels that blue uncovers must come from red's surface without
  // red reporting anything.
  c.Update({Layer(1, red, 0, 0), Layer(2, blue, 4, 0)});
  EXPECT_EQ(Picture(c.Desktop()),
            "RRRR..\n"
            "RRRRBB\n"
            "RRRRBB\n");
}

TEST(Compositor, DamageShowsNewPelsOfTheWindowOnly) {
  pm::Compositor c(4, 2, kBack);
  auto red = Solid(4, 2, kRed);
  c.Update({Layer(1, red, 0, 0)});
  red->At(0, 0) = kGreen;
  red->At(3, 1) = kGreen;
  DisplayLayer layer = Layer(1, red, 0, 0);
  layer.damage = {{0, 0, 1, 1}};
  c.Update({layer});
  // The second change was not reported, so the desktop still shows the old pel.
  EXPECT_EQ(Picture(c.Desktop()), "RRRR\nGRRR\n");
  // Reads the surfaces of the last update afresh, whatever damage was reported, so the green pel
  // at (3,1) appears now.
  c.RecomposeAll();
  EXPECT_EQ(Picture(c.Desktop()), "RRRG\nGRRR\n");
}

TEST(Compositor, MergeRectsJoinsNeighboursAndCapsTheCount) {
  EXPECT_EQ(Rects(pm::MergeRects({{0, 0, 2, 2}, {2, 0, 4, 2}})), "(0,0,4,2)");
  EXPECT_EQ(Rects(pm::MergeRects({{0, 0, 4, 4}, {1, 1, 2, 2}})), "(0,0,4,4)");
  EXPECT_EQ(Rects(pm::MergeRects({{0, 0, 1, 1}, {5, 5, 6, 6}})), "(0,0,1,1)(5,5,6,6)");
  // One has no width and the other has its edges reversed; both count as empty and are dropped.
  EXPECT_EQ(Rects(pm::MergeRects({{0, 0, 0, 5}, {3, 3, 1, 1}})), "");
  std::vector<RECTL> many;
  // The squares lie one pel apart, so none are neighbours. Forty are too many to keep separate,
  // and the result is one box around them all, gaps included, ending at 39 * 2 + 1 = 79.
  for (LONG k = 0; k < 40; ++k) many.push_back({k * 2, 0, k * 2 + 1, 1});
  EXPECT_EQ(Rects(pm::MergeRects(many)), "(0,0,79,1)");
}

}  // namespace
