// The notebook in the main window's client: one page with a major tab per
// page record, each page's dialog loaded on its first selection.
#pragma once

#include "content/globals.h"

#include <pm/notebook.h>
#include <pm/types.h>

inline constexpr ULONG ID_NOTEBOOK = 10;

BOOL CreateNotebook(HWND hwndClient);
BOOL SetTabDimensions(HWND hwndNB);
BOOL SetUpPage(HWND hwndNB, PAGE_PTR page_ptr);
BOOL TurnToFirstPage(HWND hwndClient);
BOOL SetFramePos(HWND hwndFrame);
BOOL ControlMsg(HWND hwnd, USHORT usControl, USHORT usEvent, MPARAM mp2);
void SetNBPage(HWND hwndClient, PPAGESELECTNOTIFY ppsn);
HWND LoadAndAssociate(HWND hwndClient, PAGE_PTR page_ptr, PPAGESELECTNOTIFY ppsn);

// The internal-error box, owned by hwnd; answers the box's result.
LONG ErrorMsg(HWND hwnd);
