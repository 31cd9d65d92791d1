// Presentation parameters inside the window system: reading a window's
// inherited value, and taking them over from WinCreateWindow.
#pragma once

#include "core/window.h"

#include <pm/types.h>

#include <optional>
#include <string>
#include <vector>

namespace pm {

// The window's own value of id or the nearest inherited one, or nullptr.
const std::vector<BYTE> *FindPresParam(const Window &w, ULONG id, bool inherit);

// The font name the window draws with (PP_FONTNAMESIZE, inherited), if any.
std::optional<std::string> WindowFontName(const Window &w);

// Stores the PRESPARAMS record of a WinCreateWindow call; records that run
// past the stated size are ignored.
void TakeCreationPresParams(Window &w, const void *presParams);

// Sends WM_PRESPARAMCHANGED to the window and to every window that inherits
// the parameter from it.
void NotifyPresParamChanged(HWND hwnd, ULONG id);

}  // namespace pm
