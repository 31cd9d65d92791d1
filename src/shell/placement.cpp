#include "shell/placement.h"

#include <algorithm>
#include <cstdint>

namespace {

POINTL LowerLeftOfAll(std::span<const RECTL> monitors) {
  POINTL corner{monitors.front().xLeft, monitors.front().yBottom};
  for (const RECTL &m : monitors) {
    corner.x = std::min(corner.x, m.xLeft);
    corner.y = std::min(corner.y, m.yBottom);
  }
  return corner;
}

std::int64_t Overlap(const RECTL &a, const RECTL &b) {
  const std::int64_t cx = std::int64_t{std::min(a.xRight, b.xRight)} - std::max(a.xLeft, b.xLeft);
  const std::int64_t cy = std::int64_t{std::min(a.yTop, b.yTop)} - std::max(a.yBottom, b.yBottom);
  return cx > 0 && cy > 0 ? cx * cy : 0;
}

// How far apart two rectangles' centres are, squared, in doubled pels.
std::int64_t CentreDistance(const RECTL &a, const RECTL &b) {
  const std::int64_t dx = (std::int64_t{a.xLeft} + a.xRight) - (std::int64_t{b.xLeft} + b.xRight);
  const std::int64_t dy = (std::int64_t{a.yBottom} + a.yTop) - (std::int64_t{b.yBottom} + b.yTop);
  return dx * dx + dy * dy;
}

// The one coordinate that puts [pos, pos + side) inside [low, high); where it
// does not fit, its lower end shows.
LONG Inside(LONG pos, LONG side, LONG low, LONG high) {
  if (pos + side > high) pos = high - side;
  return std::max(pos, low);
}

}  // namespace

RECTL KeptFrameOf(const RECTL &frame, std::span<const RECTL> monitors) {
  if (monitors.empty()) return frame;
  const POINTL corner = LowerLeftOfAll(monitors);
  return RECTL{frame.xLeft - corner.x, frame.yBottom - corner.y, frame.xRight - corner.x, frame.yTop - corner.y};
}

RECTL PlaceKeptFrame(const RECTL &keptFrame, SIZEL keptScreen, BOOL fPosition, const FRAMELIMITS &limits,
                     std::span<const RECTL> monitors) {
  // The size keeps its share of the desktop; the top left corner its place.
  RECTL kept = keptFrame;
  if (keptScreen.cx > 0 && keptScreen.cy > 0 && (keptScreen.cx != limits.ScreenCx || keptScreen.cy != limits.ScreenCy)) {
    auto share = [](LONG v, LONG now, LONG then) { return static_cast<LONG>(std::int64_t{v} * now / then); };
    kept.xRight = kept.xLeft + share(keptFrame.xRight - keptFrame.xLeft, limits.ScreenCx, keptScreen.cx);
    kept.yBottom = kept.yTop - share(keptFrame.yTop - keptFrame.yBottom, limits.ScreenCy, keptScreen.cy);
  }
  const LONG cx = std::min(std::max(std::min(kept.xRight - kept.xLeft, limits.MaxCx), limits.MinCx), limits.ScreenCx);
  const LONG cy = std::min(std::max(std::min(kept.yTop - kept.yBottom, limits.MaxCy), limits.MinCy), limits.ScreenCy);
  if (!fPosition || monitors.empty()) {
    const LONG x = (limits.ScreenCx >> 1) - (cx >> 1);
    const LONG y = (limits.ScreenCy >> 1) - (cy >> 1);
    return RECTL{x, y, x + cx, y + cy};
  }
  // The top left corner stays where it was kept when the size had to change.
  const POINTL corner = LowerLeftOfAll(monitors);
  const LONG x = kept.xLeft + corner.x;
  const LONG y = kept.yTop + corner.y - cy;
  RECTL frame{x, y, x + cx, y + cy};

  std::int64_t shown = 0;
  const RECTL *best = &monitors.front();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const RECTL &m = monitors[i];
    // A mirrored monitor shows the same part again.
    if (std::find_if(monitors.begin(), monitors.begin() + static_cast<std::ptrdiff_t>(i), [&](const RECTL &o) {
          return o.xLeft == m.xLeft && o.yBottom == m.yBottom && o.xRight == m.xRight && o.yTop == m.yTop;
        }) != monitors.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    shown += Overlap(frame, m);
    const std::int64_t here = Overlap(frame, m), there = Overlap(frame, *best);
    if (here > there || (here == there && CentreDistance(frame, m) < CentreDistance(frame, *best))) best = &m;
  }
  if (2 * shown >= std::int64_t{cx} * cy) return frame;
  // Onto the monitor that shows most of it, else the nearest; its title bar first.
  const LONG nx = Inside(frame.xLeft, cx, best->xLeft, best->xRight);
  LONG ny = std::min(frame.yBottom, best->yTop - cy);
  if (ny < best->yBottom) ny = std::min(best->yBottom, best->yTop - cy);
  return RECTL{nx, ny, nx + cx, ny + cy};
}
