// The sdl display: one borderless host window for every visible top-level window.
#pragma once

#include "display/backend.h"

#include <memory>

namespace pm {

std::unique_ptr<DisplayBackend> MakeSdlWindowsBackend();

// What SDL must be told before its video starts for the sdl display.
void PrepareSdlWindowsVideo();

}  // namespace pm
