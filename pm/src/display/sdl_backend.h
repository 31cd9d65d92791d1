// The SDL2 displays: sdl gives every top-level window a host window of its
// own; sdl-desktop shows the virtual desktop in one host window.
#pragma once

#include "display/backend.h"
#include "display/host_mapping.h"

#include <memory>
#include <optional>

namespace pm {

std::unique_ptr<DisplayBackend> MakeSdlBackend();
std::unique_ptr<DisplayBackend> MakeSdlDesktopBackend();

// The usable area (without panels) of the host monitor that holds the
// pointer; nothing when the host cannot be asked.
std::optional<HostRect> SdlUsableArea();

// True when the environment names a host display that SDL may reach.
bool SdlDisplayReachable();

}  // namespace pm
