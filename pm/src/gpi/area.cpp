// Areas: outlines collected between GpiBeginArea and GpiEndArea, then filled.
#include "gpi/area_fill.h"
#include "gpi/draw_context.h"

#include <pm/gpi.h>

BOOL GpiBeginArea(HPS hps, ULONG flOptions) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || ps->area.open) return FALSE;
  if (flOptions & ~(BA_BOUNDARY | BA_WINDING)) return FALSE;
  ps->area = pm::AreaState{true, flOptions, {}};
  return TRUE;
}

LONG GpiEndArea(HPS hps) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !ps->area.open) return GPI_ERROR;
  pm::AreaState area = std::move(ps->area);
  ps->area = pm::AreaState{};
  // A figure that is only a move outlines nothing.
  std::erase_if(area.figures, [](const std::vector<POINTL> &f) { return f.size() < 2; });
  pm::DrawContext dc(*ps);
  pm::FillFigures(dc.raster(), area.figures, (area.options & BA_WINDING) != 0);
  return GPI_OK;
}
