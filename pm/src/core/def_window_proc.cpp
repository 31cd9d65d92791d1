// The default window procedure: what a window does with the messages its own
// procedure passes on.
#include <pm/win.h>

MRESULT WinDefWindowProc(HWND, ULONG msg, MPARAM, MPARAM) {
  switch (msg) {
    case WM_CLOSE:
      // Closing a window ends the message loop of its thread.
      WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
      return nullptr;
    default:
      return nullptr;
  }
}
