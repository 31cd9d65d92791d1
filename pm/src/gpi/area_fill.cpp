#include "gpi/area_fill.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pm {

namespace {

// Vertices are kept within this range so that the products below fit in 64 bits.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 30;

struct Edge {
  std::int64_t x0, y0, x1, y1;  // y0 < y1
  int direction;                // +1 upwards as drawn, -1 downwards
};

struct Crossing {
  double x;
  std::int64_t ceilX;   // first pel centre at or right of the crossing
  std::int64_t floorX;  // last pel centre at or left of it
  int direction;
};

std::int64_t Clamp(LONG v) { return std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit); }

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// Where the edge crosses row y, exactly: x = x0 + (y - y0) * (x1 - x0) / (y1 - y0).
Crossing CrossingAt(const Edge &e, std::int64_t y) {
  std::int64_t num = (y - e.y0) * (e.x1 - e.x0), den = e.y1 - e.y0;
  std::int64_t fl = e.x0 + FloorDiv(num, den);
  std::int64_t ce = e.x0 - FloorDiv(-num, den);
  double x = static_cast<double>(e.x0) + static_cast<double>(num) / static_cast<double>(den);
  return Crossing{x, ce, fl, e.direction};
}

}  // namespace

void FillFigures(Raster &raster, std::span<const std::vector<POINTL>> figures, bool winding) {
  std::vector<Edge> edges;
  std::int64_t top = std::numeric_limits<std::int64_t>::min(), bottom = std::numeric_limits<std::int64_t>::max();
  for (const std::vector<POINTL> &f : figures) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      const POINTL &p = f[i], &q = f[(i + 1) % f.size()];
      std::int64_t px = Clamp(p.x), py = Clamp(p.y), qx = Clamp(q.x), qy = Clamp(q.y);
      bottom = std::min({bottom, py, qy});
      top = std::max({top, py, qy});
      if (py == qy) continue;  // horizontal edges add no crossings; the outline covers them
      edges.push_back(py < qy ? Edge{px, py, qx, qy, 1} : Edge{qx, qy, px, py, -1});
    }
  }
  if (edges.empty() && figures.empty()) return;

  std::int64_t lo = bottom, hi = top;
  if (raster.VisibleRows(lo, hi)) {
    std::vector<Crossing> row;
    for (std::int64_t y = lo; y <= hi; ++y) {
      row.clear();
      // Edges own their lower end and not their upper one, so a vertex is counted once.
      for (const Edge &e : edges)
        if (y >= e.y0 && y < e.y1) row.push_back(CrossingAt(e, y));
      std::sort(row.begin(), row.end(), [](const Crossing &a, const Crossing &b) { return a.x < b.x; });
      int inside = 0;
      for (std::size_t i = 0; i + 1 < row.size(); ++i) {
        inside += winding ? row[i].direction : 1;
        bool filled = winding ? inside != 0 : (inside % 2) != 0;
        if (filled && row[i].ceilX <= row[i + 1].floorX)
          raster.Span(static_cast<LONG>(y), static_cast<LONG>(row[i].ceilX), static_cast<LONG>(row[i + 1].floorX));
      }
    }
  }

  // The boundary belongs to the area.
  for (const std::vector<POINTL> &f : figures) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      const POINTL &p = f[i], &q = f[(i + 1) % f.size()];
      raster.Line(p, q, i != 0);
    }
  }
}

}  // namespace pm
