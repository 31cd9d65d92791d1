// Drawing pointers and icons through their masks.
#include "gpi/draw_context.h"
#include "gpi/pointer.h"

#include <pm/gpi.h>

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  const pm::Pointer *p = pm::FindPointer(hptr);
  if (!ps || !p) return FALSE;
  if (ps->record) ps->record->picture = true;
  if (!pm::Reachable(x) || !pm::Reachable(y)) return TRUE;
  bool halftoned = (fs & DP_HALFTONED) != 0, inverted = (fs & DP_INVERTED) != 0;
  pm::DrawContext dc(*ps, 0, FM_OVERPAINT);
  pm::Raster &r = dc.raster();
  const LONG originX = dc.target().origin.x;
  for (LONG py = 0; py < p->cy; ++py) {
    LONG dy = y + py;
    r.ForEachVisible(dy, x, x + p->cx - 1, [&](LONG surfY, LONG sx0, LONG sx1) {
      pm::Pel *row = r.surface()->Row(surfY);
      for (LONG surfX = sx0; surfX <= sx1; ++surfX) {
        LONG px = static_cast<LONG>(std::int64_t{surfX} - originX - x);
        // Halftoning leaves every other pel of the screen as it was.
        if (halftoned && ((px + py) & 1)) continue;
        if (!p->picture.And(px, py)) {
          pm::Pel pel = p->picture.Color(px, py);
          row[surfX] = inverted ? pel ^ 0xFFFFFF : pel;
        } else if (p->picture.Xor(px, py)) {
          row[surfX] ^= 0xFFFFFF;
        }
      }
      r.Touched(surfY, sx0, sx1);
    });
  }
  return TRUE;
}
