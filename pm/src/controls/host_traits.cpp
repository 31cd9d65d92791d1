#include "controls/host_traits.h"

#include "controls/frame_internal.h"
#include "core/window_table.h"

#include <pm/frame.h>
#include <pm/menu.h>
#include <pm/stdclasses.h>
#include <pm/win.h>

namespace pm {

namespace {

bool IsClassOf(HWND hwnd, PCSZ name) {
  const Window *w = FindRealWindow(hwnd);
  return w && w->windowClass && w->windowClass->name == name;
}

}  // namespace

HostTraits HostTraitsOf(HWND hwnd) {
  HostTraits traits;
  traits.menu = IsClassOf(hwnd, WC_MENU);
  traits.frame = IsClassOf(hwnd, WC_FRAME);
  if (!traits.frame) return traits;
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  traits.taskList = (style & FS_TASKLIST) != 0;
  char text[256] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  traits.title = text;
  if (HWND bar = WinWindowFromID(hwnd, FID_TITLEBAR); bar != NULLHANDLE && WinIsWindowVisible(bar)) {
    SWP swp{};
    WinQueryWindowPos(bar, &swp);
    // The right and top edges are exclusive: x 4 with cx 100 gives xRight 104.
    traits.caption = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    // A title bar with no text leaves the frame's own text as the title.
    if (WinQueryWindowText(bar, sizeof text, text) > 0) traits.title = text;
  }
  if ((style & FS_SIZEBORDER) && !(style & WS_MINIMIZED)) {
    traits.sizeBorder = FrameBorderWidth(style);
    traits.sizeCorner = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + traits.sizeBorder;
  }
  return traits;
}

}  // namespace pm
