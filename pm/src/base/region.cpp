#include "base/region.h"

#include <algorithm>
#include <cstdint>

namespace pm {

// Inverted rectangles count as empty, as do those of zero width or height.
bool RectIsEmpty(const RECTL &r) { return r.xLeft >= r.xRight || r.yBottom >= r.yTop; }

bool RectContains(const RECTL &r, LONG x, LONG y) { return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop; }

RECTL RectIntersection(const RECTL &a, const RECTL &b) {
  RECTL r{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
          std::min(a.yTop, b.yTop)};
  // Rectangles that are apart or only touch give inverted or flat results here; all of them become
  // the same zero rectangle.
  if (RectIsEmpty(r)) return RECTL{0, 0, 0, 0};
  return r;
}

RECTL RectBounds(const RECTL &a, const RECTL &b) {
  // Skipping empty input lets Region::Bounds start from a zero rectangle without pulling the
  // result towards the origin.
  if (RectIsEmpty(a)) return b;
  if (RectIsEmpty(b)) return a;
  return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
               std::max(a.yTop, b.yTop)};
}

namespace {

LONG SaturatingAdd(LONG a, LONG b) {
  // The sum is formed in 64 bits, so a large offset stops at the limit of LONG instead of
  // overflowing.
  std::int64_t sum = std::int64_t{a} + b;
  return static_cast<LONG>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

RECTL RectOffset(const RECTL &r, LONG dx, LONG dy) {
  return RECTL{SaturatingAdd(r.xLeft, dx), SaturatingAdd(r.yBottom, dy), SaturatingAdd(r.xRight, dx),
               SaturatingAdd(r.yTop, dy)};
}

namespace {

// Appends the pieces of r outside cut (up to four rectangles: below, above, left, right).
void AppendDifference(const RECTL &r, const RECTL &cut, std::vector<RECTL> &out) {
  RECTL overlap = RectIntersection(r, cut);
  if (RectIsEmpty(overlap)) {
    out.push_back(r);
    return;
  }
  // The strips below and above take the full width of r, and the side pieces only the height of
  // the overlap, so no pieces overlap. With r {0,0,10,10} and cut {3,3,6,6} they are {0,0,10,3},
  // {0,6,10,10}, {0,3,3,6} and {6,3,10,6}: 91 pels, which is 100 less 9. A cut that covers r
  // appends nothing.
  if (r.yBottom < overlap.yBottom) out.push_back(RECTL{r.xLeft, r.yBottom, r.xRight, overlap.yBottom});
  if (overlap.yTop < r.yTop) out.push_back(RECTL{r.xLeft, overlap.yTop, r.xRight, r.yTop});
  if (r.xLeft < overlap.xLeft) out.push_back(RECTL{r.xLeft, overlap.yBottom, overlap.xLeft, overlap.yTop});
  if (overlap.xRight < r.xRight) out.push_back(RECTL{overlap.xRight, overlap.yBottom, r.xRight, overlap.yTop});
}

}  // namespace

RECTL Region::Bounds() const {
  RECTL bounds{0, 0, 0, 0};
  for (const RECTL &r : rects_) bounds = RectBounds(bounds, r);
  return bounds;
}

bool Region::Contains(LONG x, LONG y) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECTL &r) { return RectContains(r, x, y); });
}

std::size_t Region::Area() const {
  std::size_t area = 0;
  for (const RECTL &r : rects_) {
    // Sides are widened first, since xRight - xLeft can exceed LONG. Adding the products counts no
    // pel twice because the rectangles are disjoint.
    area += static_cast<std::size_t>(static_cast<std::int64_t>(r.xRight) - r.xLeft) *
            static_cast<std::size_t>(static_cast<std::int64_t>(r.yTop) - r.yBottom);
  }
  return area;
}

void Region::Add(const RECTL &r) {
  if (RectIsEmpty(r)) return;
  // Keep what is there and add only the pieces of r it does not cover yet.
  std::vector<RECTL> pieces{r};
  // Each round cuts the remaining pieces by one stored rectangle, so what survives is disjoint
  // from all of them. Once nothing remains, r was already covered and the region is unchanged.
  for (const RECTL &existing : rects_) {
    std::vector<RECTL> next;
    for (const RECTL &piece : pieces) AppendDifference(piece, existing, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region &other) {
  for (const RECTL &r : other.rects_) Add(r);
}

void Region::Subtract(const RECTL &r) {
  if (RectIsEmpty(r) || rects_.empty()) return;
  std::vector<RECTL> next;
  next.reserve(rects_.size());
  for (const RECTL &existing : rects_) AppendDifference(existing, r, next);
  rects_.swap(next);
}

void Region::Subtract(const Region &other) {
  for (const RECTL &r : other.rects_) Subtract(r);
}

void Region::Intersect(const RECTL &r) {
  std::vector<RECTL> next;
  for (const RECTL &existing : rects_) {
    RECTL overlap = RectIntersection(existing, r);
    if (!RectIsEmpty(overlap)) next.push_back(overlap);
  }
  rects_.swap(next);
}

void Region::Intersect(const Region &other) {
  std::vector<RECTL> next;
  for (const RECTL &a : rects_) {
    for (const RECTL &b : other.rects_) {
      // Overlaps of different pairs cannot meet, because the rectangles within each region are
      // disjoint.
      RECTL overlap = RectIntersection(a, b);
      if (!RectIsEmpty(overlap)) next.push_back(overlap);
    }
  }
  rects_.swap(next);
}

void Region::Offset(LONG dx, LONG dy) {
  for (RECTL &r : rects_) r = RectOffset(r, dx, dy);
}

void Region::Simplify(std::size_t maxRects) {
  if (rects_.size() <= maxRects) return;
  // Taken before assign overwrites the list it is computed from. The result may cover pels that
  // were not in the region.
  RECTL bounds = Bounds();
  rects_.assign(1, bounds);
}

}  // namespace pm
