// The notebook's window as the user left it: taken from the state file when
// the main window is made, kept there again when it closes. A snapshot run
// neither reads nor writes it, so that its picture shows the data files alone.
#pragma once

#include "content/globals.h"

#include <pm/types.h>

// Reads what is kept for the notebook of the command line's data files, once
// for each main window, before the calls below.
void ReadKeptState();

// Turns the notebook to the page it was left on; FALSE when none is kept (or it
// is gone), and the caller turns to the first page.
BOOL TurnToKeptPage(HWND hwndClient);

// The frame's place and size in WindowData (FrameX, FrameY, FrameCx, FrameCy)
// as it was left, within the frame's sizing limits and on a monitor; nothing
// changes when no state is kept or the data files now ask for another size.
void TakeKeptFrame();

// Maximises the frame when it was left maximised. After SetFramePos.
void ShowKeptFrame(HWND hwndFrame);

// The frame moved or was sized: its place counts where it is neither
// minimised nor maximised.
void NoteFramePlace(HWND hwndFrame);

// The entry of the page to select first: the one selected when the notebook
// closed, where it still is; else 0.
LONG KeptSelection(PAGE_PTR page);

// Writes the frame's place and size, the page on top and each page's
// selection for the notebook's data files. When the main window closes.
void KeepNotebookState(HWND hwndFrame, HWND hwndClient);

// Takes the page on top and each page's selection as the windows show them
// for what TurnToKeptPage and KeptSelection give: a notebook made anew of
// changed content comes back where the user was, where that still is.
void HoldShownState(HWND hwndFrame, HWND hwndClient);
