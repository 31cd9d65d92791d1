// What both SDL displays ask of the environment before they start (the
// sdl-desktop display, the virtual desktop in one host window, lives beside it).
#pragma once

#include "display/host_mapping.h"

#include <optional>

namespace pm {

// True when the environment names a host display that SDL may reach.
bool SdlDisplayReachable();

// The usable area SDL's running video gives for the monitor that holds the
// pointer; nothing before the video runs. Only the thread that runs the
// display may ask.
std::optional<HostRect> SdlUsableArea();

}  // namespace pm
