// The SDL2 display: the virtual desktop in one host window.
#pragma once

#include "display/backend.h"

#include <memory>

namespace pm {

std::unique_ptr<DisplayBackend> MakeSdlBackend();

// True when the environment names a host display that SDL may reach.
bool SdlDisplayReachable();

}  // namespace pm
