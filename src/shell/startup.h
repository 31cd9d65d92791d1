// The start-up dialog: the application's name, a progress bar of tiled icons
// and the loader thread's error reports, shown while the data files are read.
#pragma once

#include <pm/types.h>
#include <pm/win.h>

// The dialog's own message: start the loader thread (mp2: &start_data).
inline constexpr ULONG UM_START_LOADER = WM_USER + 1;

// Command of the accelerator table: report the font of the name line.
inline constexpr USHORT IDM_SHOWFONT = 6552;
inline constexpr ULONG IDA_STARTUP = 6553;

// Ids of the entries the system menu gains.
inline constexpr USHORT IDM_CREDITSEPARATOR = 0x4441;
inline constexpr USHORT IDM_CREDITS = 0x4444;

// The two credit entries, each shorter than the menu's 30-byte buffer.
inline constexpr PCSZ CREDIT_TEXT_1 = "KLIV Information Notebook";
inline constexpr PCSZ CREDIT_TEXT_2 = "Version 0.1 for POSIX hosts";

MRESULT wpStartup(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Moves the window to the middle of the screen, and activates it when Show.
void CenterWindow(HWND hwnd, BOOL Show);

// Adds a separator to the system menu on its first opening and two disabled
// credit entries on its second.
void SetSystemMenu(HWND hwndSys);
