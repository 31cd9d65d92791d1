// Message boxes: a text, a title and buttons, run modally for the owner.
#pragma once

#include <pm/types.h>

// Buttons.
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_RETRYCANCEL = 0x0002;
inline constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
inline constexpr ULONG MB_YESNO = 0x0004;
inline constexpr ULONG MB_YESNOCANCEL = 0x0005;
inline constexpr ULONG MB_CANCEL = 0x0006;
inline constexpr ULONG MB_ENTER = 0x0007;
inline constexpr ULONG MB_ENTERCANCEL = 0x0008;
// Icons.
inline constexpr ULONG MB_NOICON = 0x0000;
inline constexpr ULONG MB_ICONQUESTION = 0x0010;
inline constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
inline constexpr ULONG MB_ICONASTERISK = 0x0030;
inline constexpr ULONG MB_ICONHAND = 0x0040;
inline constexpr ULONG MB_QUERY = MB_ICONQUESTION;
inline constexpr ULONG MB_WARNING = MB_ICONEXCLAMATION;
inline constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
inline constexpr ULONG MB_CRITICAL = MB_ICONHAND;
inline constexpr ULONG MB_ERROR = MB_CRITICAL;
// Default button.
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
// Modality and behaviour.
inline constexpr ULONG MB_APPLMODAL = 0x0000;
inline constexpr ULONG MB_SYSTEMMODAL = 0x1000;
inline constexpr ULONG MB_HELP = 0x2000;
inline constexpr ULONG MB_MOVEABLE = 0x4000;

// What WinMessageBox answers: the button pressed.
inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
inline constexpr ULONG MBID_ABORT = 3;
inline constexpr ULONG MBID_RETRY = 4;
inline constexpr ULONG MBID_IGNORE = 5;
inline constexpr ULONG MBID_YES = 6;
inline constexpr ULONG MBID_NO = 7;
inline constexpr ULONG MBID_HELP = 8;
inline constexpr ULONG MBID_ENTER = 9;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

// Shows pszText under pszCaption (nullptr: "Error") with the buttons of
// flStyle, centred on the screen, and waits for a button: the owner's window
// is disabled meanwhile and every message of the thread is dispatched.
// Enter presses the default button, Esc the Cancel button where there is one.
// The window id of the box is idWindow. MBID_ERROR when no box could be made.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);
