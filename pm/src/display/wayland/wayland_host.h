// What the program asks of a Wayland host before SDL's video has started:
// the first output's area and scale, over a short connection of its own.
// The only code that talks the Wayland protocol itself.
#pragma once

#include "display/host_mapping.h"

#include <optional>

namespace pm {

struct WaylandOutput {
  HostRect area;  // in the compositor's logical units
  int scale = 1;  // the output's buffer scale: pixels per logical unit
};

// The first output the compositor named by WAYLAND_DISPLAY (or its default
// socket) announces, asked once; nothing when no compositor answers. The
// client library is loaded only here, so that a start under X never loads it.
std::optional<WaylandOutput> WaylandFirstOutput();

// The descriptor a connection SDL's Wayland video made (a wl_display) reads
// from, or -1 when the client library is not loaded.
int WaylandConnectionFd(void *display);

// An output's logical area from its mode in pixels, scale and transform
// (wl_output's: 1, 3, 5 and 7 turn it by a quarter).
HostRect WaylandLogicalArea(int x, int y, int modeWidth, int modeHeight, int scale, int transform);

}  // namespace pm
