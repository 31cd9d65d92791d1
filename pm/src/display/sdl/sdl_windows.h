// The sdl display: one borderless host window for every visible top-level window.
#pragma once

namespace pm {

// What SDL must be told before its video starts for the sdl display.
void PrepareSdlWindowsVideo();

}  // namespace pm
