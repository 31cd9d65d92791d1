// The sdl-desktop display: the virtual desktop in one host window; and what
// both SDL displays ask of the host before they start.
#pragma once

#include "display/backend.h"
#include "display/host_mapping.h"

#include <memory>
#include <optional>

namespace pm {

std::unique_ptr<DisplayBackend> MakeSdlDesktopBackend();

// The usable area (without panels) of the host monitor that holds the
// pointer; nothing when the host cannot be asked.
std::optional<HostRect> SdlUsableArea();

// True when the environment names a host display that SDL may reach.
bool SdlDisplayReachable();

}  // namespace pm
