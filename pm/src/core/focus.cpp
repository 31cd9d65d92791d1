#include "core/focus.h"

#include "core/dispatch.h"
#include "core/geometry.h"
#include "core/window_table.h"
#include "core/window_tree.h"

#include <pm/win.h>

#include <atomic>

namespace pm {

namespace {

std::atomic<HWND> focus{NULLHANDLE};
std::atomic<HWND> active{NULLHANDLE};
std::atomic<HWND> capture{NULLHANDLE};

bool CanTakeFocus(const Window &w) { return WindowTakesInput(w) && IsShown(w); }

void SetActive(HWND top) {
  HWND old = active.load();
  if (old == top) return;
  active = top;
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
  MoveFocus(top);
  if (active.load() != top) SetActive(top);
}

void DeactivateTopLevel(HWND top) {
  if (active.load() != top) return;
  if (IsWithin(focus.load(), top)) MoveFocus(NULLHANDLE);
  SetActive(NULLHANDLE);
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
