// The start-up loader thread: fills the content model while the start-up
// dialog shows its progress, and tells the dialog only by posting to it.
#pragma once

#include "content/globals.h"

#include <pm/types.h>
#include <pm/win.h>

// The loader's messages to start_data.hwndStartup besides the error reports
// of textparse.h. Both carry 0 in mp1 and mp2; the progress is in PerK.
inline constexpr ULONG UM_LOADER_DONE = WM_USER + 2;
inline constexpr ULONG UM_PROGRESS = WM_USER + 3;

// The stack the start-up dialog gives the loader thread.
inline constexpr ULONG LOADER_STACK_SIZE = 32768;
// How long the program waits at its end for a loader that is still running.
inline constexpr ULONG LOADER_EXIT_WAIT_MS = 10000;

// Starts StartupWork(start_ptr) on a thread of LOADER_STACK_SIZE bytes; the
// result is the thread start's return code.
APIRET StartLoaderThread(START_PTR start_ptr);

// Waits until every thread started by StartLoaderThread has ended, at most
// timeoutMs milliseconds; FALSE when one is still running. The loader never
// waits for anyone, so the wait is short: the program makes it before it ends,
// so that no loader still stores icon handles while the process goes away.
BOOL WaitForLoaderThreads(ULONG timeoutMs);

// The thread procedure; arg is &start_data with hwndStartup already set.
// Reads the data files named by argv[1..argc-1] (or "KLIV.DAT") from the
// program's directory, finishes the size settings, gives every entry its icon
// and posts completion last.
void StartupWork(void *arg);
