// The start-up loader thread: fills the content model while the start-up
// dialog shows its progress, and tells the dialog only by posting to it.
#pragma once

#include <pm/types.h>
#include <pm/win.h>

// The loader's messages to start_data.hwndStartup besides the error reports
// of textparse.h. Both carry 0 in mp1 and mp2; the progress is in PerK.
inline constexpr ULONG UM_LOADER_DONE = WM_USER + 2;
inline constexpr ULONG UM_PROGRESS = WM_USER + 3;

// The stack the start-up dialog gives the loader thread.
inline constexpr ULONG LOADER_STACK_SIZE = 32768;

// The thread procedure; arg is &start_data with hwndStartup already set.
// Reads the data files named by argv[1..argc-1] (or "KLIV.DAT") from the
// program's directory, finishes the size settings, gives every entry its icon
// and posts completion last.
void StartupWork(void *arg);
