// Accelerator translation for window procedures that answer WM_TRANSLATEACCEL.
#pragma once

#include <pm/types.h>

namespace pm {

// Turns the WM_CHAR in qmsg into a command for hwnd when hwnd's table has the
// key, or, for a top-level window, the table of the calling thread's queue.
bool TranslateWithAccelTables(HWND hwnd, QMSG &qmsg);

}  // namespace pm
