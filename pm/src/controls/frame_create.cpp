// WinCreateStdWindow, and registering the frame family's classes.
#include "controls/frame_internal.h"

#include <pm/frame.h>
#include <pm/win.h>

#include <mutex>

namespace pm {

void RegisterFrameClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterFrameClass();
    RegisterTitleBarClass();
    RegisterMinMaxClass();
    RegisterMenuClass();
    RegisterFrameAccess();
    RegisterMenuAccess();
  });
}

}  // namespace pm

using namespace pm;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG flClientStyle, HMODULE hmod, ULONG idResources, HWND *phwndClient) {
  if (phwndClient) *phwndClient = NULLHANDLE;
  RegisterFrameClasses();
  FRAMECDATA data{sizeof(FRAMECDATA), pflCreateFlags ? *pflCreateFlags : 0, static_cast<USHORT>(hmod),
                  static_cast<USHORT>(idResources)};
  // The frame stays hidden until its client exists, so that it is shown whole.
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                               idResources, &data, nullptr);
  if (frame == NULLHANDLE) return NULLHANDLE;
  if (pszClientClass && *pszClientClass) {
    HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, 0, 0, 0, 0, frame,
                                  HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    if (client == NULLHANDLE) {
      // The caller gets NULLHANDLE and so could not destroy the frame itself; the client handle it
      // passed is still NULLHANDLE from the top.
      WinDestroyWindow(frame);
      return NULLHANDLE;
    }
    if (phwndClient) *phwndClient = client;
  }
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(data.flCreateFlags), MPVOID);
  if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  return frame;
}
