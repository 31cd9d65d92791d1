// What the display's host windows need of frames and menus: which a top-level
// window is, a frame's title, title bar, sizing border and tracking limits,
// and its minimising as the system menu does it.
#pragma once

#include "core/control_module.h"

namespace pm {

HostTraits HostTraitsOf(HWND hwnd);
bool FrameTrackLimits(HWND frame, SIZEL &min, SIZEL &max);
void MinimizeFrame(HWND frame, bool restore);

}  // namespace pm
