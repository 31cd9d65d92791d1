// The frame's border: how wide it is for each border style, which edges a
// press in the sizing border drags, and how it is drawn.
#include "controls/frame_internal.h"

#include <pm/gpi.h>
#include <pm/win.h>

namespace pm {

LONG FrameBorderWidth(ULONG style) {
  if (style & FS_SIZEBORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  if (style & FS_DLGBORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  if (style & FS_BORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  return 0;
}

// Near a corner (within a title bar's height along the border) both edges of
// the corner move, as users expect from grabbing a corner.
ULONG FrameBorderHit(ULONG style, LONG cx, LONG cy, POINTL pt) {
  if (!(style & FS_SIZEBORDER)) return 0;
  const LONG border = FrameBorderWidth(style);
  if (pt.x < 0 || pt.y < 0 || pt.x >= cx || pt.y >= cy) return 0;
  const bool inBorder = pt.x < border || pt.y < border || pt.x >= cx - border || pt.y >= cy - border;
  if (!inBorder) return 0;
  const LONG corner = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + border;
  ULONG edges = 0;
  if (pt.x < corner) edges |= TF_LEFT;
  if (pt.x >= cx - corner) edges |= TF_RIGHT;
  if (pt.y < corner) edges |= TF_BOTTOM;
  if (pt.y >= cy - corner) edges |= TF_TOP;
  return edges;
}

// A dark outer line, the border colour inside it with a light inner bevel.
void PaintFrameBorder(HPS hps, ULONG style, LONG cx, LONG cy, bool active) {
  const LONG border = FrameBorderWidth(style);
  if (border <= 0 || cx <= 0 || cy <= 0) return;
  const LONG fill = (style & FS_SIZEBORDER) ? (active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER)
                                            : SYSCLR_DIALOGBACKGROUND;
  RECTL strips[4] = {
      {0, 0, cx, border}, {0, cy - border, cx, cy}, {0, 0, border, cy}, {cx - border, 0, cx, cy}};
  for (RECTL &strip : strips) WinFillRect(hps, &strip, fill);
  RECTL outline[4] = {{0, 0, cx, 1}, {0, cy - 1, cx, cy}, {0, 0, 1, cy}, {cx - 1, 0, cx, cy}};
  for (RECTL &line : outline) WinFillRect(hps, &line, SYSCLR_WINDOWFRAME);
  if (border < 3) return;
  // Light on the top and left, dark on the bottom and right, one pel inside.
  RECTL light[2] = {{1, cy - 2, cx - 1, cy - 1}, {1, 1, 2, cy - 1}};
  RECTL dark[2] = {{1, 1, cx - 1, 2}, {cx - 2, 1, cx - 1, cy - 1}};
  for (RECTL &line : light) WinFillRect(hps, &line, SYSCLR_BUTTONLIGHT);
  for (RECTL &line : dark) WinFillRect(hps, &line, SYSCLR_BUTTONDARK);
}

}  // namespace pm
