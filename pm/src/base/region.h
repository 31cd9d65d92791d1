// A region: a set of pels kept as rectangles that do not overlap. Update
// regions and visible regions of windows are regions. Rectangles include
// their left and bottom edges and exclude their right and top edges.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <vector>

namespace pm {

bool RectIsEmpty(const RECTL &r);
bool RectContains(const RECTL &r, LONG x, LONG y);
RECTL RectIntersection(const RECTL &a, const RECTL &b);
RECTL RectBounds(const RECTL &a, const RECTL &b);
RECTL RectOffset(const RECTL &r, LONG dx, LONG dy);

class Region {
 public:
  Region() = default;
  explicit Region(const RECTL &r) { Add(r); }

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECTL> &Rects() const { return rects_; }
  // The smallest rectangle holding the region; empty for an empty region.
  RECTL Bounds() const;
  bool Contains(LONG x, LONG y) const;
  // Total number of pels.
  std::size_t Area() const;

  void Clear() { rects_.clear(); }
  void Add(const RECTL &r);
  void Add(const Region &other);
  void Subtract(const RECTL &r);
  void Subtract(const Region &other);
  void Intersect(const RECTL &r);
  void Intersect(const Region &other);
  void Offset(LONG dx, LONG dy);

  // Replaces the rectangles by their bounds once there are more than
  // maxRects; for update regions, where painting a little more is fine.
  void Simplify(std::size_t maxRects);

 private:
  std::vector<RECTL> rects_;
};

}  // namespace pm
