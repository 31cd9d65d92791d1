// WinSetWindowPos and what builds on it: showing, hiding, update locking.
#include "core/access_hook.h"
#include "core/dispatch.h"
#include "core/focus.h"
#include "core/geometry.h"
#include "core/paint.h"
#include "core/window_table.h"
#include "core/window_tree.h"

#include <pm/win.h>

namespace pm {

namespace {

// A request with none of these bits, such as activation alone, is carried out without sending
// WM_ADJUSTWINDOWPOS.
constexpr ULONG kAdjustedChanges = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE | SWP_MINIMIZE |
                                   SWP_MAXIMIZE | SWP_RESTORE;

// Also null for another thread's window, whose record must not be touched from here.
// WinSetWindowPos looks the window up again after each CallWindowProc, because the procedure may
// have destroyed it and left the old pointer dangling.
Window *OwnWindow(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window || window->queue->Owner() != std::this_thread::get_id()) return nullptr;
  return window;
}

SWP StateOf(const Window &w, ULONG fl) {
  SWP swp{};
  swp.fl = fl;
  swp.cy = w.cy;
  swp.cx = w.cx;
  swp.y = w.y;
  swp.x = w.x;
  swp.hwnd = w.hwnd;
  return swp;
}

bool IsTopLevel(const Window &w) { return w.parent == HWND_DESKTOP; }

}  // namespace

}  // namespace pm

using namespace pm;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window *w = OwnWindow(hwnd);
  if (!w) return FALSE;
  SWP request{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
  if (!(fl & SWP_NOADJUST) && (fl & kAdjustedChanges)) {
    CallWindowProc(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&request), MPVOID);
    w = OwnWindow(hwnd);
    if (!w) return FALSE;
    fl = request.fl;
  }
  const SWP old = StateOf(*w, 0);
  const RECTL oldRect = RectInParent(*w);
  const bool wasShown = IsShown(*w);
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;

  ULONG changed = 0;
  if ((fl & SWP_SIZE) && (request.cx != w->cx || request.cy != w->cy)) {
    w->cx = request.cx;
    w->cy = request.cy;
    changed |= SWP_SIZE;
  }
  if ((fl & SWP_MOVE) && (request.x != w->x || request.y != w->y)) {
    w->x = request.x;
    w->y = request.y;
    changed |= SWP_MOVE;
  }
  if ((fl & SWP_ZORDER) && request.hwndInsertBehind != hwnd) {
    if (Window *parent = FindWindow(w->parent)) {
      UnlinkChild(*parent, hwnd);
      LinkChild(*parent, hwnd, request.hwndInsertBehind);
      changed |= SWP_ZORDER;
    }
  }
  if (w->parent != HWND_OBJECT) {
    if ((fl & SWP_SHOW) && !wasVisible) {
      w->style |= WS_VISIBLE;
      changed |= SWP_SHOW;
    } else if ((fl & SWP_HIDE) && wasVisible) {
      w->style &= ~WS_VISIBLE;
      changed |= SWP_HIDE;
    }
  }
  if (IsTopLevel(*w) && (changed & SWP_SIZE)) SizeTopLevelSurface(*w);

  if (changed & (SWP_SIZE | SWP_MOVE | SWP_ZORDER)) NotifyAccess(hwnd, AccessChange::Placed);
  if (changed & (SWP_SHOW | SWP_HIDE)) {
    NotifyAccess(hwnd, AccessChange::Shown);
    CallWindowProc(hwnd, WM_SHOW, MPFROMLONG((changed & SWP_SHOW) ? TRUE : FALSE), MPVOID);
    w = OwnWindow(hwnd);
    if (!w) return TRUE;
  }
  if (changed & (SWP_SIZE | SWP_MOVE | SWP_ZORDER)) {
    SWP states[2] = {StateOf(*w, changed | (fl & ~(SWP_SIZE | SWP_MOVE | SWP_ZORDER))), old};
    states[0].hwndInsertBehind = request.hwndInsertBehind;
    CallWindowProc(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(states), MPFROMLONG(changed));
    w = OwnWindow(hwnd);
    if (!w) return TRUE;
  }

  if (!(fl & SWP_NOREDRAW) && (changed & (SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE))) {
    // What the window covered before shows its parent and siblings again;
    // the window itself is drawn anew where it now is.
    if (wasShown) InvalidateUnder(*w, oldRect);
    if (IsShown(*w) && !(IsTopLevel(*w) && changed == SWP_MOVE)) {
      InvalidateArea(*w, Region(RectOfWindow(*w)), true);
    }
  }
  if (changed & SWP_HIDE) {
    LoseFocusFrom(*w);
    if (IsTopLevel(*w)) HandOnActivation(hwnd);
  }
  if ((fl & SWP_ACTIVATE) && IsTopLevel(*w) && IsShown(*w)) {
    ActivateTopLevel(hwnd);
  } else if ((fl & SWP_ACTIVATE) && !IsTopLevel(*w)) {
    if (Window *top = TopLevelOf(*w)) ActivateTopLevel(top->hwnd);
  }
  if ((fl & SWP_DEACTIVATE) && IsTopLevel(*w)) DeactivateTopLevel(hwnd);
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  if (!pswp) return FALSE;
  if (hwnd == HWND_DESKTOP) {
    *pswp = SWP{};
    pswp->cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    pswp->cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    pswp->hwnd = HWND_DESKTOP;
    return TRUE;
  }
  Window *w = OwnWindow(hwnd);
  if (!w) return FALSE;
  *pswp = StateOf(*w, 0);
  const Window *parent = FindWindow(w->parent);
  // The window it lies behind: its lower neighbour's upper one.
  pswp->hwndInsertBehind = HWND_TOP;
  if (parent) {
    std::vector<HWND> siblings = ChildrenOf(*parent);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i] == hwnd) {
        // The list runs from the top down: of A, B, C, window B reports A, and A reports HWND_TOP.
        pswp->hwndInsertBehind = i == 0 ? HWND_TOP : siblings[i - 1];
        break;
      }
    }
  }
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  // The zeros have no effect, because the size, move and z-order bits are not set.
  return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) return TRUE;
  Window *w = OwnWindow(hwnd);
  return w && IsShown(*w) ? TRUE : FALSE;
}

BOOL WinIsWindowShowing(HWND hwnd) {
  Window *w = OwnWindow(hwnd);
  return w && !VisibleRegion(*w, false).IsEmpty() ? TRUE : FALSE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  Window *w = OwnWindow(hwnd);
  if (!w) return FALSE;
  if (!fEnable) {
    w->updateLocked = true;
    return TRUE;
  }
  // Enabling a window that is not locked must not cause a repaint. Ending a lock invalidates the
  // whole window, as no record is kept here of what changed meanwhile.
  if (!w->updateLocked) return TRUE;
  w->updateLocked = false;
  InvalidateArea(*w, Region(RectOfWindow(*w)), true);
  return TRUE;
}
