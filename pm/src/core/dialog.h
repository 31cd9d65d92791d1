// The dialog manager inside the platform: the record each dialog window
// keeps, and building a dialog from a decoded template (the message box
// builds its own template in memory).
#pragma once

#include "core/dlgtemplate.h"

#include <pm/types.h>

namespace pm {

struct DialogRecord {
  bool dismissed = false;
  ULONG result = 0;
  bool running = false;             // a modal loop runs the dialog
  HWND disabledOwner = NULLHANDLE;  // the window the modal loop disabled
};

// The record of a dialog of the calling thread, or nullptr. The pointer stays
// valid until the next dialog is made on the thread.
DialogRecord *FindDialog(HWND hwnd);
// Makes the record of a new dialog window.
DialogRecord &AddDialogRecord(HWND hwnd);

// Creates the frame and its controls from the template (dialog units), gives
// the frame the dialog procedure, sends WM_INITDLG and shows the dialog when
// its style asks. NULLHANDLE when any window cannot be made.
HWND CreateDialogFromTemplate(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DialogItem &frame,
                              ULONG id, PVOID pCreateParams);

// The control that takes the focus first: the first one with WS_TABSTOP that
// can take it, else the first that can; NULLHANDLE when none can.
HWND FirstFocusControl(HWND hwndDlg);

// Runs the dialog modally (WinProcessDlg): shown, with the focus on
// firstFocus (NULLHANDLE: its first control that takes it), while every
// message of the thread goes on being dispatched, the owner's posts included.
// The focus it found goes back when it ends.
ULONG RunDialogModally(HWND hwndDlg, HWND firstFocus);

// Whether a control of a dialog can take the focus from the keyboard:
// shown, enabled, not a static control and not a frame control.
bool CanTakeDialogFocus(HWND hwnd);

// The direct child of hwndDlg that holds the focus, or NULLHANDLE.
HWND ChildHoldingFocus(HWND hwndDlg);

}  // namespace pm
