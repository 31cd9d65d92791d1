// The start-up loader thread: fills the content model while the start-up
// dialog shows its progress, and tells the dialog only by posting to it.
#pragma once

#include "content/globals.h"
#include "content/model.h"
#include "content/report_post.h"
#include "content/report_sink.h"

#include <pm/types.h>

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

// Once per program, before the first load: ScreenX and ScreenY from the
// screen, StartupDir from the program's directory. A load made later, on
// another thread, only reads them.
void FillStartupGlobals();

// The loader's work: reads the data files named by start.argv[1..argc-1] (or
// the user's notebook, else the desktop's, else "KLIV.DAT") from the
// program's directory into model, finishes the size settings for the
// ScreenX by ScreenY screen, gives every entry its icon, adding to PerK step
// by step, and reports each step, each fault and its end to sink.
// start.hwndStartup gives the dialog units of the layout. Writes no other
// global, so it may build a model beside the shown one on another thread.
void LoadContent(ContentModel &model, ReportSink &sink, const START_TYPE &start);

// The thread procedure; arg is &start_data with hwndStartup already set.
// Fills the start-up globals, loads into Content and posts every report to
// hwndStartup, completion last.
void StartupWork(void *arg);
