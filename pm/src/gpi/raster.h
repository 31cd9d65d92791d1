// The raster core: pels, spans, lines and rectangles put on a draw target in
// presentation-space coordinates, clipped to the target's rectangles and the
// surface, combined by a mix. It reports the surface rectangle it changed.
#pragma once

#include "gpi/ps.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace pm {

// Positions further out than this never reach a surface; drawing calls give
// up on them early instead of overflowing.
inline constexpr std::int64_t kFarCoordinate = std::int64_t{1} << 30;
inline bool Reachable(std::int64_t v) { return v > -kFarCoordinate && v < kFarCoordinate; }

class Raster {
 public:
  // Draws with colour under mix (an FM_* value).
  Raster(const DrawTarget &target, Pel colour, LONG mix = 0);
  // Reports the changed rectangle to damaged, if any.
  Raster(const DrawTarget &target, Pel colour, LONG mix, const std::function<void(const RECTL &)> &damaged);
  ~Raster();
  Raster(const Raster &) = delete;
  Raster &operator=(const Raster &) = delete;

  void Plot(LONG x, LONG y);
  // Pels x0 to x1 of row y, both included (in either order).
  void Span(LONG y, LONG x0, LONG x1);
  // A line with both end points; without the first one when skipFirst.
  void Line(POINTL from, POINTL to, bool skipFirst = false);
  // A rectangle without its right and top edges.
  void FillRect(const RECTL &rect);

  // Calls fn(surfaceY, surfaceX0, surfaceX1) for each visible piece of row y
  // between x0 and x1 inclusive (presentation-space coordinates); drawing
  // that is not a plain colour (bitmaps, pointers) goes through here.
  template <typename Fn>
  void ForEachVisible(LONG y, LONG x0, LONG x1, Fn &&fn);

  // Narrows [lo, hi] (presentation-space rows or columns) to those on the
  // surface; false when none are, or nothing can be drawn.
  bool VisibleRows(std::int64_t &lo, std::int64_t &hi) const;
  bool VisibleColumns(std::int64_t &lo, std::int64_t &hi) const;

  Surface *surface() const { return target_.surface; }
  // Records that surface pels [x0, x1] of row y changed.
  void Touched(LONG sy, LONG sx0, LONG sx1);

 private:
  void Put(Pel &dst) const;

  const DrawTarget &target_;
  Pel colour_;
  LONG mix_;
  const std::function<void(const RECTL &)> *damaged_ = nullptr;
  RECTL changed_{0, 0, 0, 0};
  bool any_ = false;
};

template <typename Fn>
void Raster::ForEachVisible(LONG y, LONG x0, LONG x1, Fn &&fn) {
  Surface *s = target_.surface;
  if (!s || target_.clipAll) return;
  if (x0 > x1) std::swap(x0, x1);
  std::int64_t sy64 = std::int64_t{y} + target_.origin.y;
  if (sy64 < 0 || sy64 >= s->Height()) return;
  LONG sy = static_cast<LONG>(sy64);
  std::int64_t a = std::int64_t{x0} + target_.origin.x, b = std::int64_t{x1} + target_.origin.x;
  auto piece = [&](std::int64_t left, std::int64_t right) {  // right excluded
    std::int64_t from = std::max<std::int64_t>({a, left, 0});
    std::int64_t to = std::min<std::int64_t>({b, right - 1, s->Width() - 1});
    if (from <= to) fn(sy, static_cast<LONG>(from), static_cast<LONG>(to));
  };
  if (target_.clip.empty()) {
    piece(0, s->Width());
    return;
  }
  for (const RECTL &r : target_.clip)
    if (sy >= r.yBottom && sy < r.yTop) piece(r.xLeft, r.xRight);
}

}  // namespace pm
