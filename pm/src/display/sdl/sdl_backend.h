// What both SDL displays ask of the host before they start (the sdl-desktop
// display, the virtual desktop in one host window, lives beside them).
#pragma once

#include "display/backend.h"
#include "display/host_mapping.h"

#include <memory>
#include <optional>

namespace pm {

// The usable area (without panels) of the host monitor that holds the
// pointer; nothing when the host cannot be asked.
std::optional<HostRect> SdlUsableArea();

// True when the environment names a host display that SDL may reach.
bool SdlDisplayReachable();

}  // namespace pm
