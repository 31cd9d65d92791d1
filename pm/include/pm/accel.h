// Accelerator tables: keys that become commands. A key leaving the queue is
// offered to its window and its parents as WM_TRANSLATEACCEL; a dialog (and a
// frame) with a table, or a top-level one when the queue has a table, turns
// the WM_CHAR into WM_COMMAND (mp1: the command, mp2: CMDSRC_ACCELERATOR)
// for itself.
#pragma once

#include <pm/types.h>

inline constexpr USHORT AF_CHAR = 0x0001;
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;
inline constexpr USHORT AF_SCANCODE = 0x0004;
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
inline constexpr USHORT AF_LONEKEY = 0x0040;
inline constexpr USHORT AF_SYSCOMMAND = 0x0100;
inline constexpr USHORT AF_HELP = 0x0200;

struct ACCEL {
  USHORT fs;
  USHORT key;
  USHORT cmd;
};
using PACCEL = ACCEL *;

struct ACCELTABLE {
  USHORT cAccel;
  USHORT codepage;
  ACCEL aaccel[1];
};
using PACCELTABLE = ACCELTABLE *;

// Table idAccel of module hmod; NULLHANDLE when there is none.
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccel);
// A table from cAccel entries of pAccelTable.
HACCEL WinCreateAccelTable(HAB hab, PACCELTABLE pAccelTable);
BOOL WinDestroyAccelTable(HACCEL haccel);
// Sets the table of a window (NULLHANDLE: of the calling thread's queue);
// haccel NULLHANDLE removes it.
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// Turns a WM_CHAR in *pqmsg that matches an entry of haccel into WM_COMMAND
// (WM_SYSCOMMAND, WM_HELP by the entry's flags) for hwnd. TRUE when it did.
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);
