#include "core/focus.h"

#include "core/access_hook.h"
#include "core/dispatch.h"
#include "core/geometry.h"
#include "core/window_table.h"
#include "core/window_tree.h"

#include <pm/win.h>

#include <atomic>
#include <map>
#include <mutex>

namespace pm {

namespace {

std::atomic<HWND> focus{NULLHANDLE};
std::atomic<HWND> active{NULLHANDLE};
std::atomic<HWND> capture{NULLHANDLE};

bool CanTakeFocus(const Window &w) { return WindowTakesInput(w) && IsShown(w); }

// The window inside each top-level window that had the focus last, so that
// the focus goes back there when the top-level window is active again.
std::mutex lastFocusMutex;
std::map<HWND, HWND> lastFocus;

void RememberFocus(HWND top, HWND hwnd) {
  std::lock_guard lock(lastFocusMutex);
  lastFocus[top] = hwnd;
}

HWND RememberedFocus(HWND top) {
  std::lock_guard lock(lastFocusMutex);
  auto it = lastFocus.find(top);
  return it == lastFocus.end() ? NULLHANDLE : it->second;
}

// A top-level window of the same thread that can be made active.
bool CanBecomeActive(const Window &w, const Window &leaving) {
  return w.hwnd != leaving.hwnd && w.parent == HWND_DESKTOP && w.queue == leaving.queue && IsShown(w) &&
         WindowTakesInput(w);
}

// The window that becomes active when the active top-level window goes away:
// the nearest one up its owners that can, else the topmost one that can.
HWND SuccessorOf(const Window &leaving) {
  HWND owner = leaving.owner;
  for (int hops = 0; owner != NULLHANDLE && hops < 64; ++hops) {
    const Window *o = FindRealWindow(owner);
    if (!o) break;
    const Window *top = TopLevelOf(*o);
    if (top && CanBecomeActive(*top, leaving)) return top->hwnd;
    owner = top ? top->owner : o->owner;
  }
  for (HWND top : ChildrenOf(*FindWindow(HWND_DESKTOP))) {
    const Window *t = FindRealWindow(top);
    if (t && CanBecomeActive(*t, leaving)) return top;
  }
  return NULLHANDLE;
}

void SetActive(HWND top) {
  HWND old = active.load();
  if (old == top) return;
  active = top;
  if (old != NULLHANDLE) NotifyAccess(old, AccessChange::Activated);
  if (top != NULLHANDLE) NotifyAccess(top, AccessChange::Activated);
  if (old != NULLHANDLE) CallWindowProc(old, WM_ACTIVATE, MPFROMLONG(FALSE), MPFROMHWND(old));
  if (top == NULLHANDLE) return;
  // The active window comes to the top of the desktop's windows.
  if (FindRealWindow(top)) {
    Window &desktop = *FindWindow(HWND_DESKTOP);
    UnlinkChild(desktop, top);
    LinkChild(desktop, top, HWND_TOP);
    CallWindowProc(top, WM_ACTIVATE, MPFROMLONG(TRUE), MPFROMHWND(top));
  }
}

}  // namespace

HWND FocusOnActivation(HWND top) {
  HWND remembered = RememberedFocus(top);
  if (remembered == NULLHANDLE || remembered == top || !IsWithin(remembered, top)) return top;
  const Window *w = FindRealWindow(remembered);
  if (!w || !WindowTakesInput(*w)) return top;
  // Every window from the remembered one up to top must take input and show.
  for (const Window *up = w; up && up->hwnd != top; up = FindRealWindow(up->parent))
    if (!WindowTakesInput(*up) || !(up->style & WS_VISIBLE)) return top;
  return remembered;
}

HWND FocusWindow() { return focus.load(); }
HWND ActiveWindow() { return active.load(); }
HWND CaptureWindow() { return capture.load(); }

bool IsWithin(HWND w, HWND ancestor) {
  if (ancestor == NULLHANDLE) return false;
  for (int hops = 0; w != NULLHANDLE && hops < 4096; ++hops) {
    if (w == ancestor) return true;
    const Window *record = FindRealWindow(w);
    if (!record) return false;
    w = record->parent;
  }
  return false;
}

void MoveFocus(HWND hwnd) {
  HWND old = focus.load();
  if (old == hwnd) return;
  HWND newTop = NULLHANDLE;
  if (hwnd != NULLHANDLE) {
    const Window *w = FindRealWindow(hwnd);
    if (!w) return;
    if (const Window *t = TopLevelOf(*w)) newTop = t->hwnd;
  }
  focus = hwnd;
  NotifyAccess(hwnd != NULLHANDLE ? hwnd : old, AccessChange::Focused);
  if (newTop != NULLHANDLE && newTop != hwnd) RememberFocus(newTop, hwnd);
  if (old != NULLHANDLE) CallWindowProc(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMLONG(FALSE));
  if (newTop != NULLHANDLE) SetActive(newTop);
  // The procedures above may have moved the focus on; only tell the window
  // that still has it.
  if (hwnd != NULLHANDLE && focus.load() == hwnd) {
    CallWindowProc(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMLONG(TRUE));
  }
}

void ActivateTopLevel(HWND top) {
  if (IsWithin(focus.load(), top)) {
    SetActive(top);
    return;
  }
  MoveFocus(FocusOnActivation(top));
  if (active.load() != top) SetActive(top);
}

void DeactivateTopLevel(HWND top) {
  if (active.load() != top) return;
  if (IsWithin(focus.load(), top)) MoveFocus(NULLHANDLE);
  SetActive(NULLHANDLE);
}

void HandOnActivation(HWND top) {
  const Window *w = FindRealWindow(top);
  if (!w || active.load() != top) return;
  HWND next = SuccessorOf(*w);
  DeactivateTopLevel(top);
  if (next != NULLHANDLE && active.load() == NULLHANDLE && FindRealWindow(next)) ActivateTopLevel(next);
}

void LoseFocusFrom(const Window &w) {
  if (IsWithin(capture.load(), w.hwnd)) capture = NULLHANDLE;
  if (!IsWithin(focus.load(), w.hwnd)) return;
  const Window *parent = FindRealWindow(w.parent);
  MoveFocus(parent && CanTakeFocus(*parent) ? parent->hwnd : NULLHANDLE);
}

void ForgetWindow(HWND hwnd) {
  HWND expected = hwnd;
  focus.compare_exchange_strong(expected, NULLHANDLE);
  expected = hwnd;
  active.compare_exchange_strong(expected, NULLHANDLE);
  expected = hwnd;
  capture.compare_exchange_strong(expected, NULLHANDLE);
  std::lock_guard lock(lastFocusMutex);
  lastFocus.erase(hwnd);
}

}  // namespace pm

using namespace pm;

BOOL WinSetFocus(HWND, HWND hwndSetFocus) {
  if (hwndSetFocus == NULLHANDLE || hwndSetFocus == HWND_DESKTOP) {
    MoveFocus(NULLHANDLE);
    return TRUE;
  }
  // A hidden window may take the focus, as a notebook page does while it is
  // selected and before it is shown; a disabled one may not.
  Window *w = FindRealWindow(hwndSetFocus);
  if (!w || w->queue->Owner() != std::this_thread::get_id() || !WindowTakesInput(*w)) return FALSE;
  MoveFocus(hwndSetFocus);
  return TRUE;
}

HWND WinQueryFocus(HWND) { return focus.load(); }

BOOL WinSetActiveWindow(HWND, HWND hwnd) {
  Window *w = FindRealWindow(hwnd);
  if (!w || w->queue->Owner() != std::this_thread::get_id()) return FALSE;
  Window *top = TopLevelOf(*w);
  if (!top) return FALSE;
  ActivateTopLevel(top->hwnd);
  return TRUE;
}

HWND WinQueryActiveWindow(HWND) { return active.load(); }

BOOL WinSetCapture(HWND, HWND hwnd) {
  if (hwnd == NULLHANDLE) {
    capture = NULLHANDLE;
    return TRUE;
  }
  Window *w = FindRealWindow(hwnd);
  if (!w || w->queue->Owner() != std::this_thread::get_id()) return FALSE;
  capture = hwnd;
  return TRUE;
}

HWND WinQueryCapture(HWND) { return capture.load(); }
