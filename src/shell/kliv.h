// The program: its entry procedure, the main window's client and the frame
// subclass that keeps the main window within its size limits.
#pragma once

#include <pm/types.h>

inline constexpr PCSZ CLIENT_CLASS = "Information Notebook";
inline constexpr ULONG IDD_STARTUP = 1001;
inline constexpr ULONG ID_MAIN_RESOURCES = 1;
inline constexpr ULONG IDP_DEFAULTICON = 1006;
inline constexpr ULONG IDP_STATUSICON = 1007;
inline constexpr USHORT IDH_MAIN_TABLE = 300;

// Everything main does; returns the exit code, 0. --help and --version as
// the only argument are answered on standard output instead.
int KlivMain(int argc, char **argv);

void QuerySomeInitialStuff();
void RegisterClientClass();

// The help instance of help table 300 and the library KLIV.HLP; without the
// library the program runs without help and hwndHelpInstance is NULLHANDLE.
void CreateHelpInstance();

// The main frame with its client, which runs the start-up dialog and builds
// the notebook while it is created; then subclassed, titled, turned to the
// first page, placed and shown. NULLHANDLE when the client could not be made.
HWND CreateMainWindow(HWND *phwndClient);
MRESULT wpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT NewMainFrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The layout rule for the client size, applied to every page dialog made so far.
void LayOutPages(LONG cx, LONG cy);
