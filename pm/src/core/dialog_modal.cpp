// Modal dialogs: the owner's window is disabled while a nested loop
// dispatches every message of the thread, until the dialog is dismissed.
// Posts to the owner are dispatched too: a window that must not open a second
// box inside the first keeps its own queue of what to show.
#include "core/dialog.h"

#include <pm/dialog.h>
#include <pm/win.h>


namespace pm {

namespace {

// The top-level window (a child of the desktop) that hwnd lies in.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd != NULLHANDLE) {
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    if (parent == HWND_DESKTOP || parent == NULLHANDLE || parent == HWND_OBJECT) return hwnd;
    hwnd = parent;
  }
  return NULLHANDLE;
}

void EnableOwnerAgain(DialogRecord &record) {
  if (record.disabledOwner != NULLHANDLE && WinIsWindow(NULLHANDLE, record.disabledOwner))
    WinEnableWindow(record.disabledOwner, TRUE);
  record.disabledOwner = NULLHANDLE;
}

}  // namespace

ULONG RunDialogModally(HWND hwndDlg, HWND firstFocus) {
  DialogRecord *record = FindDialog(hwndDlg);
  if (!record || record->running) return DID_ERROR;
  record->dismissed = false;
  record->running = true;
  HWND focusBefore = WinQueryFocus(HWND_DESKTOP);

  HWND ownerTop = TopLevelOf(WinQueryWindow(hwndDlg, QW_OWNER));
  if (ownerTop != NULLHANDLE && ownerTop != TopLevelOf(hwndDlg) && WinIsWindowEnabled(ownerTop)) {
    WinEnableWindow(ownerTop, FALSE);
    record->disabledOwner = ownerTop;
  }
  WinShowWindow(hwndDlg, TRUE);
  if (firstFocus != NULLHANDLE && WinIsChild(firstFocus, hwndDlg)) {
    WinSetFocus(HWND_DESKTOP, firstFocus);
  } else if (ChildHoldingFocus(hwndDlg) == NULLHANDLE && WinQueryFocus(HWND_DESKTOP) != hwndDlg) {
    HWND focus = FirstFocusControl(hwndDlg);
    WinSetFocus(HWND_DESKTOP, focus != NULLHANDLE ? focus : hwndDlg);
  }

  HAB hab = WinQueryAnchorBlock(hwndDlg);
  QMSG qmsg{};
  // The record is looked up again after every message: a procedure may make
  // other dialogs, or destroy this one.
  while ((record = FindDialog(hwndDlg)) && !record->dismissed) {
    if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
      // WM_QUIT ends the dialog and is passed on to the loop outside.
      if (qmsg.msg == WM_QUIT) WinPostMsg(NULLHANDLE, WM_QUIT, qmsg.mp1, qmsg.mp2);
      break;
    }
    WinDispatchMsg(hab, &qmsg);
  }

  ULONG result = DID_ERROR;
  if (record) {
    if (record->dismissed) result = record->result;
    record->running = false;
    EnableOwnerAgain(*record);
  }
  if (focusBefore != NULLHANDLE && WinIsWindow(NULLHANDLE, focusBefore) && WinIsWindowVisible(focusBefore) &&
      WinIsWindowEnabled(focusBefore))
    WinSetFocus(HWND_DESKTOP, focusBefore);
  return result;
}

}  // namespace pm

using namespace pm;

ULONG WinProcessDlg(HWND hwndDlg) { return RunDialogModally(hwndDlg, NULLHANDLE); }

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) {
  HWND hwnd = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (hwnd == NULLHANDLE) return DID_ERROR;
  ULONG result = WinProcessDlg(hwnd);
  WinDestroyWindow(hwnd);
  return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  DialogRecord *record = FindDialog(hwndDlg);
  if (!record) return FALSE;
  record->dismissed = true;
  record->result = usResult;
  // The owner takes input again before the dialog lets go of the focus.
  EnableOwnerAgain(*record);
  WinShowWindow(hwndDlg, FALSE);
  return TRUE;
}
