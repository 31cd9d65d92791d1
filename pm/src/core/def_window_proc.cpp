// The default window procedure: what a window does with the messages its own
// procedure passes on.
#include "core/thread_state.h"
#include "core/window_table.h"
#include "core/window_text.h"

#include <pm/win.h>

namespace pm {

namespace {

// WM_WINDOWPOSCHANGED turns into WM_SIZE and, where the class asks, WM_MOVE.
MRESULT AfterPositionChange(HWND hwnd, const SWP *states, ULONG changed) {
  if (!states) return nullptr;
  const SWP &now = states[0];
  const SWP &before = states[1];
  if (changed & SWP_SIZE) {
    WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(before.cx), static_cast<USHORT>(before.cy)),
               MPFROM2SHORT(static_cast<USHORT>(now.cx), static_cast<USHORT>(now.cy)));
  }
  if (changed & SWP_MOVE) {
    const Window *w = FindRealWindow(hwnd);
    if (w && w->windowClass && (w->windowClass->style & CS_MOVENOTIFY)) WinSendMsg(hwnd, WM_MOVE, MPVOID, MPVOID);
  }
  return nullptr;
}

// A wheel turn the window has no use for goes to its parent, its point moved
// into the parent's coordinates; a top-level window lets it go.
MRESULT WheelToParent(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  if (parent == HWND_DESKTOP || parent == HWND_OBJECT || parent == NULLHANDLE) return MRFROMLONG(FALSE);
  POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  WinMapWindowPoints(hwnd, parent, &pt, 1);
  return WinSendMsg(parent, WM_MOUSEWHEEL,
                    MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(pt.x)), static_cast<USHORT>(static_cast<SHORT>(pt.y))),
                    mp2);
}

MRESULT DefaultProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE:
      // Closing a window ends the message loop of its thread.
      WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
      return nullptr;
    case WM_PAINT: {
      // Nothing to draw, but the window is painted now.
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_WINDOWPOSCHANGED:
      return AfterPositionChange(hwnd, static_cast<const SWP *>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS:
      return DefaultWindowParams(hwnd, msg, static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1)));
    case WM_CHAR: {
      // A key the window does not want goes on to its owner.
      HWND owner = WinQueryWindow(hwnd, QW_OWNER);
      if (owner == NULLHANDLE) return MRFROMLONG(FALSE);
      return WinSendMsg(owner, msg, mp1, mp2);
    }
    case WM_TRANSLATEACCEL: {
      // Up the parents to the top-level window, where an accelerator table may be.
      HWND parent = WinQueryWindow(hwnd, QW_PARENT);
      if (parent == HWND_DESKTOP || parent == HWND_OBJECT || parent == NULLHANDLE) return MRFROMLONG(FALSE);
      return WinSendMsg(parent, msg, mp1, mp2);
    }
    case WM_CONTROLPOINTER:
      return mp2;
    case WM_MOUSEWHEEL:
      return WheelToParent(hwnd, mp1, mp2);
    default:
      return nullptr;
  }
}

}  // namespace

}  // namespace pm

using namespace pm;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // What it sends arrives through the default procedure (SentByDefaultProcedure).
  ThreadState &state = CurrentThread();
  const int outer = state.defaultProcDepth;
  state.defaultProcDepth = state.procDepth;
  MRESULT result = DefaultProcedure(hwnd, msg, mp1, mp2);
  state.defaultProcDepth = outer;
  return result;
}
