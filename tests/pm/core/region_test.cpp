// Regions: sets of pels as rectangles that never overlap.
#include "base/region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts pels by brute force so that overlapping rectangles would show.
std::size_t CountPels(const pm::Region &region, LONG size) {
  std::size_t n = 0;
  // The grid runs from -size to size - 1 on both axes, and a pel covered by several rectangles
  // still counts once.
  for (LONG y = -size; y < size; ++y)
    for (LONG x = -size; x < size; ++x) n += region.Contains(x, y);
  return n;
}

// Compares each pair once and also rejects a stored empty rectangle, which would overlap nothing
// and so slip through the pair test.
bool Disjoint(const pm::Region &region) {
  const auto &rects = region.Rects();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (pm::RectIsEmpty(rects[i])) return false;
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (!pm::RectIsEmpty(pm::RectIntersection(rects[i], rects[j]))) return false;
  }
  return true;
}

TEST(Region, OperationsKeepRectanglesDisjointAndCountRight) {
  struct Step {
    char op;  // a add, s subtract, i intersect
    RECTL r;
    std::size_t area;
  };
  // The steps build on one another. The second adds 100 pels of which 25 are already there, giving
  // 175. The hole then takes 9 and the left column 10.
  const std::vector<Step> steps = {
      {'a', {0, 0, 10, 10}, 100},
      {'a', {5, 5, 15, 15}, 175},   // overlapping
      {'a', {2, 2, 4, 4}, 175},     // already inside
      {'a', {10, 0, 10, 20}, 175},  // empty
      {'s', {3, 3, 6, 6}, 166},     // a hole
      {'s', {-5, -5, 1, 20}, 156},  // the left column
      {'i', {0, 0, 12, 12}, 105},
      {'a', {12, 0, 20, 12}, 201},  // touching on the right
      {'s', {-100, -100, 100, 100}, 0},
  };
  pm::Region region;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.op);
    if (s.op == 'a') region.Add(s.r);
    if (s.op == 's') region.Subtract(s.r);
    if (s.op == 'i') region.Intersect(s.r);
    EXPECT_EQ(region.Area(), s.area);
    // The grid from -25 to 24 holds every pel these steps can leave.
    EXPECT_EQ(CountPels(region, 25), s.area);
    EXPECT_TRUE(Disjoint(region));
  }
  EXPECT_TRUE(region.IsEmpty());
}

TEST(Region, EdgesFollowTheRectangleRuleAndSimplifyKeepsEveryPel) {
  pm::Region region(RECTL{0, 0, 4, 4});
  EXPECT_TRUE(region.Contains(0, 0));
  EXPECT_FALSE(region.Contains(4, 0));
  EXPECT_FALSE(region.Contains(0, 4));
  // Ten separate squares plus the first rectangle make eleven, well over the limit of 4 passed to
  // Simplify.
  for (LONG i = 0; i < 10; ++i) region.Add(RECTL{i * 10, 20, i * 10 + 2, 22});
  pm::Region simplified = region;
  simplified.Simplify(4);
  ASSERT_EQ(simplified.Rects().size(), 1u);
  // The result is a single rectangle, so holding two opposite corner pels proves that it holds the
  // whole of r. Right and top edges are exclusive, hence the - 1.
  for (const RECTL &r : region.Rects()) {
    EXPECT_TRUE(simplified.Contains(r.xLeft, r.yBottom));
    EXPECT_TRUE(simplified.Contains(r.xRight - 1, r.yTop - 1));
  }
  pm::Region far(RECTL{0, 0, 1, 1});
  far.Offset(0x7FFFFFF0, 0x7FFFFFF0);  // saturates, never wraps
  EXPECT_GE(far.Bounds().xLeft, 0);
}

}  // namespace
