// The dialog manager: dialogs built from templates in the program's
// resources, modal and modeless, and the default dialog procedure.
#pragma once

#include <pm/stdclasses.h>
#include <pm/types.h>

// Command ids of the standard dialog buttons, and the result of a dialog
// that could not be made.
inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr USHORT DID_ERROR = 0xFFFF;

// Answers to WM_QUERYDLGCODE: what kind of control a window is, which tells
// the dialog manager how keys and focus treat it.
inline constexpr ULONG DLGC_ENTRYFIELD = 0x0001;
inline constexpr ULONG DLGC_BUTTON = 0x0002;
inline constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
inline constexpr ULONG DLGC_STATIC = 0x0008;
inline constexpr ULONG DLGC_DEFAULT = 0x0010;
inline constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
inline constexpr ULONG DLGC_CHECKBOX = 0x0040;
inline constexpr ULONG DLGC_SCROLLBAR = 0x0080;
inline constexpr ULONG DLGC_MENU = 0x0100;
inline constexpr ULONG DLGC_TABONCLICK = 0x0200;

// Makes dialog idDlg of module hmod as a window of hwndParent owned by
// hwndOwner, with pfnDlgProc as its procedure, which receives WM_INITDLG
// (mp1: the control that will get the focus, mp2: pCreateParams) once every
// control exists. The dialog's window id is idDlg. NULLHANDLE when the
// template does not exist or a window cannot be made.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);

// Shows the dialog and runs it modally: the owner's window is disabled and
// every message of the thread is dispatched until WinDismissDlg is called.
// Returns the result given to WinDismissDlg (DID_ERROR when the dialog went
// away without one). The dialog stays; WinDlgBox destroys it.
ULONG WinProcessDlg(HWND hwndDlg);

// WinLoadDlg, WinProcessDlg and WinDestroyWindow in one.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);

// Ends a dialog with a result: it is hidden, and a modal loop running it returns.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);

// What a dialog procedure passes on: keyboard handling (Tab and the arrow
// keys move the focus, Enter presses the default push button, Esc sends
// WM_COMMAND DID_CANCEL), WM_COMMAND and WM_CLOSE dismiss the dialog, and
// the rest goes to the frame.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
