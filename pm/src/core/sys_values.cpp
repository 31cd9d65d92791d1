// WinQuerySysValue and WinMapDlgPoints: metrics fixed by the screen size, the
// display's scale and the default dialog font. Any thread.
#include "base/screen.h"
#include "core/window_table.h"
#include "gpi/dialog_font.h"

#include <pm/win.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pm {

namespace {

// Saturates instead of wrapping: a value outside the range of LONG becomes the nearer limit.
LONG ClampToLong(std::int64_t v) {
  return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

}  // namespace pm

using namespace pm;

LONG WinQuerySysValue(HWND, LONG iSysValue) {
  SIZEL screen = ConfiguredScreenSize();
  bool large = IsLargeScreen(screen);
  // Sizes of things drawn grow with the scale; the screen keeps its pels.
  const LONG n = DisplayScale();
  LONG icon = (large ? 40 : 32) * n;
  LONG scroll = (large ? 20 : 16) * n;
  LONG title = (large ? 24 : 20) * n;
  switch (iSysValue) {
    case SV_SWAPBUTTON: return 0;
    case SV_DBLCLKTIME: return 500;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return 4 * n;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER: return 4 * n;
    case SV_CURSORRATE: return 500;
    case SV_CXSCREEN: return screen.cx;
    case SV_CYSCREEN: return screen.cy;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
    case SV_CYVSCROLLARROW:
    case SV_CXHSCROLLARROW:
    case SV_CYVSLIDER:
    case SV_CXHSLIDER: return scroll;
    case SV_CXBORDER:
    case SV_CYBORDER: return n;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: return 3 * n;
    case SV_CYTITLEBAR:
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON: return title;
    case SV_CYMENU: return title - 2 * n;
    case SV_CXFULLSCREEN: return screen.cx;
    case SV_CYFULLSCREEN: return screen.cy - title;
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER: return icon;
    default: return 0;
  }
}

BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  if (hwndDlg != HWND_DESKTOP && !IsLiveWindow(hwndDlg)) return FALSE;
  if (cwpt != 0 && !prgwptl) return FALSE;
  SIZEL screen = ConfiguredScreenSize();
  CharBox box = DialogCharBox(screen.cx, screen.cy);
  // Both sizes are divisors in the reverse mapping, so this must be settled before the first point
  // is changed.
  if (box.averageWidth <= 0 || box.height <= 0) return FALSE;
  for (ULONG i = 0; i < cwpt; ++i) {
    POINTL &p = prgwptl[i];
    // Points are converted in place, with 64-bit products. With a box 8 wide and 16 high, (10, 10)
    // becomes (20, 20) and maps back to (10, 10). Division drops the fraction, so a round trip can
    // lose: with width 6, x = 1 becomes 1 and then 0.
    if (fCalcWindowCoords) {
      p.x = ClampToLong(std::int64_t{p.x} * box.averageWidth / 4);
      p.y = ClampToLong(std::int64_t{p.y} * box.height / 8);
    } else {
      p.x = ClampToLong(std::int64_t{p.x} * 4 / box.averageWidth);
      p.y = ClampToLong(std::int64_t{p.y} * 8 / box.height);
    }
  }
  return TRUE;
}
