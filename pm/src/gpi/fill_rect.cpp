// Rectangle fills for window painting.
#include "gpi/draw_context.h"

#include <pm/gpi.h>

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !prcl) return FALSE;
  // The background role makes CLR_DEFAULT fill with the background colour.
  std::optional<pm::Pel> colour = pm::ResolveColor(ps->attrs, lColor, pm::ColorRole::Background);
  if (!colour) return FALSE;
  // Overpainting is passed explicitly, so the space's current mix has no effect.
  pm::DrawContext dc(*ps, *colour, FM_OVERPAINT);
  dc.raster().FillRect(*prcl);
  return TRUE;
}
