// Frame windows and their frame controls: title bar, system menu, minimise
// button, sizing border, client; moving and sizing by tracking.
#pragma once

#include <pm/stdclasses.h>
#include <pm/types.h>

// The title bar's class; WC_FRAME and FRAMECDATA are in stdclasses.h.
inline constexpr PCSZ WC_TITLEBAR = "#9";

// Frame creation flags (WinCreateStdWindow, FRAMECDATA).
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = 0x00000030;
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_BORDER = 0x00000200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;

// Frame styles (the low half of a frame window's style).
inline constexpr ULONG FS_ICON = 0x00000001;
inline constexpr ULONG FS_ACCELTABLE = 0x00000002;
inline constexpr ULONG FS_SHELLPOSITION = 0x00000004;
inline constexpr ULONG FS_TASKLIST = 0x00000008;
inline constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
inline constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
inline constexpr ULONG FS_SYSMODAL = 0x00000040;
inline constexpr ULONG FS_DLGBORDER = 0x00000080;
inline constexpr ULONG FS_BORDER = 0x00000100;
inline constexpr ULONG FS_SCREENALIGN = 0x00000200;
inline constexpr ULONG FS_MOUSEALIGN = 0x00000400;
inline constexpr ULONG FS_SIZEBORDER = 0x00000800;

// Ids of the frame controls.
inline constexpr USHORT FID_SYSMENU = 0x8002;
inline constexpr USHORT FID_TITLEBAR = 0x8003;
inline constexpr USHORT FID_MINMAX = 0x8004;
inline constexpr USHORT FID_MENU = 0x8005;
inline constexpr USHORT FID_VERTSCROLL = 0x8006;
inline constexpr USHORT FID_HORZSCROLL = 0x8007;
inline constexpr USHORT FID_CLIENT = 0x8008;

// WM_SYSCOMMAND commands (mp1).
inline constexpr USHORT SC_SIZE = 0x8000;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_MAXIMIZE = 0x8003;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_SYSMENU = 0x8007;
inline constexpr USHORT SC_RESTORE = 0x8008;

// Tracking: which edges follow the pointer (WM_TRACKFRAME mp1, TRACKINFO.fs).
inline constexpr ULONG TF_LEFT = 0x0001;
inline constexpr ULONG TF_TOP = 0x0002;
inline constexpr ULONG TF_RIGHT = 0x0004;
inline constexpr ULONG TF_BOTTOM = 0x0008;
inline constexpr ULONG TF_MOVE = 0x000F;
inline constexpr ULONG TF_SETPOINTERPOS = 0x0010;
inline constexpr ULONG TF_GRID = 0x0020;
inline constexpr ULONG TF_STANDARD = 0x0040;
inline constexpr ULONG TF_ALLINBOUNDARY = 0x0080;

// What WM_QUERYTRACKINFO fills (mp1: the TF_* flags, mp2: the record); the
// tracked rectangle's size stays within ptlMinTrackSize and ptlMaxTrackSize.
struct TRACKINFO {
  LONG cxBorder;
  LONG cyBorder;
  LONG cxGrid;
  LONG cyGrid;
  LONG cxKeyboard;
  LONG cyKeyboard;
  RECTL rclTrack;
  RECTL rclBoundary;
  POINTL ptlMinTrackSize;
  POINTL ptlMaxTrackSize;
  ULONG fs;
};
using PTRACKINFO = TRACKINFO *;

// Title bar messages: the active (TRUE) or inactive look.
inline constexpr ULONG TBM_SETHILITE = 0x01E3;
inline constexpr ULONG TBM_QUERYHILITE = 0x01E4;

// A frame with the controls *pflCreateFlags asks for and, when pszClientClass
// is given, a client window (id FID_CLIENT) of that class and style, whose
// handle goes to *phwndClient. The frame is shown only when flStyle has
// WS_VISIBLE. NULLHANDLE when the frame or the client cannot be created (a
// client whose WM_CREATE answers TRUE); nothing is left behind then.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG flClientStyle, HMODULE hmod, ULONG idResources, HWND *phwndClient);
