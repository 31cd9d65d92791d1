// Lines and boxes. While an area is open, lines only add to its outline.
#include "gpi/area_fill.h"
#include "gpi/draw_context.h"

#include <pm/gpi.h>

namespace {

// Adds the points to the open area's current figure, starting one at the
// current position when there is none.
void AddToArea(pm::PresSpace &ps, const POINTL *points, LONG count) {
  if (ps.area.figures.empty()) ps.area.figures.push_back({ps.attrs.position});
  std::vector<POINTL> &figure = ps.area.figures.back();
  figure.insert(figure.end(), points, points + count);
}

}  // namespace

BOOL GpiMove(HPS hps, PPOINTL pptlPoint) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !pptlPoint) return FALSE;
  ps->attrs.position = *pptlPoint;
  if (ps->area.open) ps->area.figures.push_back({*pptlPoint});
  return TRUE;
}

LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || lCount < 0 || (lCount > 0 && !aptlPoints)) return GPI_ERROR;
  if (lCount == 0) return GPI_OK;
  if (ps->area.open) {
    AddToArea(*ps, aptlPoints, lCount);
  } else {
    pm::DrawContext dc(*ps);
    POINTL from = ps->attrs.position;
    for (LONG i = 0; i < lCount; ++i) {
      // Joints are drawn once, so that a mix like XOR does not cancel them.
      dc.raster().Line(from, aptlPoints[i], i > 0);
      from = aptlPoints[i];
    }
  }
  ps->attrs.position = aptlPoints[lCount - 1];
  return GPI_OK;
}

LONG GpiLine(HPS hps, PPOINTL pptlEndPoint) { return GpiPolyLine(hps, 1, pptlEndPoint); }

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !pptlPoint || ps->area.open) return GPI_ERROR;
  if (lControl < DRO_FILL || lControl > DRO_OUTLINEFILL || lHRound != 0 || lVRound != 0) return GPI_ERROR;
  POINTL a = ps->attrs.position, b = *pptlPoint;
  LONG x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  bool outline = (lControl & DRO_OUTLINE) != 0, fill = (lControl & DRO_FILL) != 0;
  pm::DrawContext dc(*ps);
  pm::Raster &r = dc.raster();
  // Every pel is drawn once, so that a mix like XOR gives the same box as overpaint.
  std::int64_t lo = y0, hi = y1;
  if (!r.VisibleRows(lo, hi)) return GPI_OK;
  for (std::int64_t y64 = lo; y64 <= hi; ++y64) {
    LONG y = static_cast<LONG>(y64);
    if (fill || y == y0 || y == y1) {
      r.Span(y, x0, x1);
    } else if (outline) {
      r.Plot(x0, y);
      if (x1 != x0) r.Plot(x1, y);
    }
  }
  return GPI_OK;
}
