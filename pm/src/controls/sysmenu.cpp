// The system menu of a frame: the title button at the left of the title row
// and its pull-down with the commands the frame's style allows.
#include "controls/frame_internal.h"

#include <pm/menu.h>
#include <pm/win.h>

namespace pm {

namespace {

void Append(HWND menu, USHORT id, USHORT style, USHORT attribute, PCSZ text, HWND submenu = NULLHANDLE) {
  MENUITEM item{MIT_END, style, attribute, id, submenu, 0};
  WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text));
}

}  // namespace

HWND CreateSystemMenu(HWND frame, ULONG createFlags) {
  HWND pulldown = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, SC_SYSMENU,
                                  nullptr, nullptr);
  if (!pulldown) return NULLHANDLE;
  const bool minimizes = (createFlags & FCF_MINBUTTON) != 0;
  const bool sizes = (createFlags & FCF_SIZEBORDER) != 0;
  if (minimizes) Append(pulldown, SC_RESTORE, MIS_TEXT | MIS_SYSCOMMAND, MIA_DISABLED, "~Restore");
  Append(pulldown, SC_MOVE, MIS_TEXT | MIS_SYSCOMMAND, 0, "~Move");
  if (sizes) Append(pulldown, SC_SIZE, MIS_TEXT | MIS_SYSCOMMAND, 0, "~Size");
  if (minimizes) Append(pulldown, SC_MINIMIZE, MIS_TEXT | MIS_SYSCOMMAND, 0, "Mi~nimize");
  Append(pulldown, 0, MIS_SEPARATOR, 0, nullptr);
  Append(pulldown, SC_CLOSE, MIS_TEXT | MIS_SYSCOMMAND, 0, "~Close\tAlt+F4");

  HWND button = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_TITLEBUTTON, 0, 0, 0, 0, frame, HWND_TOP,
                                FID_SYSMENU, nullptr, nullptr);
  if (!button) {
    WinDestroyWindow(pulldown);
    return NULLHANDLE;
  }
  Append(button, SC_SYSMENU, MIS_SUBMENU | MIS_SYSCOMMAND, 0, nullptr, pulldown);
  return button;
}

// Before the system menu opens: Restore only for a minimised frame; Size and
// Minimize not for one.
void UpdateSystemMenu(HWND frame, HWND pulldown) {
  HWND button = WinWindowFromID(frame, FID_SYSMENU);
  MENUITEM item{};
  if (!button || !WinSendMsg(button, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item))) return;
  if (item.hwndSubMenu != pulldown) return;
  const bool minimized = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED) != 0;
  auto enable = [&](USHORT id, bool on) {
    WinSendMsg(pulldown, MM_SETITEMATTR, MPFROM2SHORT(id, FALSE), MPFROM2SHORT(MIA_DISABLED, on ? 0 : MIA_DISABLED));
  };
  enable(SC_RESTORE, minimized);
  enable(SC_SIZE, !minimized);
  enable(SC_MINIMIZE, !minimized);
}

}  // namespace pm
