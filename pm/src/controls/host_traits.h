// What the display's host windows need of frames and menus: which a top-level
// window is, a frame's title, title bar and sizing border.
#pragma once

#include "core/control_module.h"

namespace pm {

HostTraits HostTraitsOf(HWND hwnd);

}  // namespace pm
