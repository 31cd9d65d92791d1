// The default procedure's handling of WM_SETWINDOWPARAMS and
// WM_QUERYWINDOWPARAMS: the text kept in the window record.
#pragma once

#include <pm/win.h>

namespace pm {

MRESULT DefaultWindowParams(HWND hwnd, ULONG msg, PWNDPARAMS params);

}  // namespace pm
