// Questions about the window trees, changing parent and owner, and enabling.
#include "base/region.h"
#include "core/access_hook.h"
#include "core/dispatch.h"
#include "core/focus.h"
#include "core/geometry.h"
#include "core/paint.h"
#include "core/window_table.h"
#include "core/window_tree.h"

#include <pm/win.h>

#include <algorithm>

namespace pm {

namespace {

Window *OwnWindow(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window || window->queue->Owner() != std::this_thread::get_id()) return nullptr;
  return window;
}

HWND ChildAt(const Window &parent, POINTL pt, bool deep) {
  for (HWND child : ChildrenOf(parent)) {
    const Window *c = FindRealWindow(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECTL r = RectInParent(*c);
    if (!RectContains(r, pt.x, pt.y)) continue;
    if (!deep) return child;
    HWND below = ChildAt(*c, POINTL{pt.x - c->x, pt.y - c->y}, true);
    return below != NULLHANDLE ? below : child;
  }
  return NULLHANDLE;
}

}  // namespace

}  // namespace pm

using namespace pm;

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  Window *w = FindWindow(hwnd);
  if (!w) return NULLHANDLE;
  // Answered before the test for a real window, so that the desktop and HWND_OBJECT can be asked
  // for their children too.
  if (cmd == QW_TOP || cmd == QW_BOTTOM) {
    std::vector<HWND> children = ChildrenOf(*w);
    if (children.empty()) return NULLHANDLE;
    return cmd == QW_TOP ? children.front() : children.back();
  }
  if (!FindRealWindow(hwnd)) return NULLHANDLE;
  switch (cmd) {
    case QW_PARENT: return w->parent;
    case QW_OWNER: return w->owner;
    case QW_FRAMEOWNER: return w->owner;
    case QW_NEXT:
    case QW_PREV: {
      const Window *parent = FindWindow(w->parent);
      if (!parent) return NULLHANDLE;
      std::vector<HWND> siblings = ChildrenOf(*parent);
      auto it = std::find(siblings.begin(), siblings.end(), hwnd);
      if (it == siblings.end()) return NULLHANDLE;
      // Next means further down the z-order: of A, B, C, window B has C as next and A as previous.
      // The ends give NULLHANDLE and do not wrap round.
      if (cmd == QW_NEXT) return it + 1 == siblings.end() ? NULLHANDLE : *(it + 1);
      return it == siblings.begin() ? NULLHANDLE : *(it - 1);
    }
    default: return NULLHANDLE;
  }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  Window *parent = FindWindow(hwndParent);
  if (!parent) return NULLHANDLE;
  for (HWND child : ChildrenOf(*parent)) {
    const Window *c = FindRealWindow(child);
    // Ids are compared as 16 bits, so 0x10005 finds id 5. Only direct children are searched, and
    // among equal ids the topmost wins.
    if (c && c->id == static_cast<USHORT>(id)) return child;
  }
  return NULLHANDLE;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
  if (!FindRealWindow(hwnd)) return FALSE;
  if (hwndParent == HWND_DESKTOP) return TopLevelOf(*FindRealWindow(hwnd)) ? TRUE : FALSE;
  return IsWithin(hwnd, hwndParent) ? TRUE : FALSE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
  Window *w = OwnWindow(hwnd);
  Window *newParent = FindWindow(hwndNewParent);
  if (!w || !newParent || IsWithin(hwndNewParent, hwnd)) return FALSE;
  if (w->parent == hwndNewParent) return TRUE;
  if (fRedraw && IsShown(*w)) InvalidateUnder(*w, RectInParent(*w));
  Window *top = TopLevelOf(*w);
  if (top == w) DetachPresSpaces(*w);
  if (Window *oldParent = FindWindow(w->parent)) UnlinkChild(*oldParent, hwnd);
  w->parent = hwndNewParent;
  LinkChild(*newParent, hwnd, HWND_TOP);
  if (hwndNewParent == HWND_OBJECT) w->style &= ~WS_VISIBLE;
  if (hwndNewParent == HWND_DESKTOP) {
    SizeTopLevelSurface(*w);
  } else {
    w->top.reset();
  }
  if (fRedraw && IsShown(*w)) InvalidateArea(*w, Region(RectOfWindow(*w)), true);
  NotifyAccess(hwnd, AccessChange::Placed);
  return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  Window *w = OwnWindow(hwnd);
  if (!w) return FALSE;
  // Either root given as owner means no owner.
  if (hwndNewOwner == HWND_DESKTOP || hwndNewOwner == HWND_OBJECT) hwndNewOwner = NULLHANDLE;
  if (hwndNewOwner != NULLHANDLE) {
    if (!FindRealWindow(hwndNewOwner)) return FALSE;
    // An owner chain must not come back to the window.
    for (HWND o = hwndNewOwner; o != NULLHANDLE;) {
      // If B owns A, making A the owner of B walks A, then B, and is refused. Since every owner
      // set here passes this test, the walk comes to an end.
      if (o == hwnd) return FALSE;
      const Window *ow = FindRealWindow(o);
      o = ow ? ow->owner : NULLHANDLE;
    }
  }
  w->owner = hwndNewOwner;
  return TRUE;
}

HWND WinWindowFromPoint(HWND hwndParent, const POINTL *pptl, BOOL fChildren) {
  Window *parent = FindWindow(hwndParent);
  if (!parent || !pptl) return NULLHANDLE;
  return ChildAt(*parent, *pptl, fChildren != FALSE);
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  Window *w = OwnWindow(hwnd);
  if (!w) return FALSE;
  bool enabled = !(w->style & WS_DISABLED);
  if (enabled == (fEnable != FALSE)) return TRUE;
  if (fEnable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    LoseFocusFrom(*w);
  }
  NotifyAccess(hwnd, AccessChange::Enabled);
  CallWindowProc(hwnd, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), MPVOID);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  Window *w = OwnWindow(hwnd);
  // Only the window's own bit counts; a disabled parent does not change the answer. Another
  // thread's window gives FALSE.
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
