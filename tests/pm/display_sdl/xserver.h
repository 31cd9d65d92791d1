// Asking the X server what it shows and driving it, through the X tools
// (xdotool, xwd) run as programs: the tests see the screen as a user would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xserver {

// Runs a program (never through a shell) and returns its standard output, or
// nothing when it cannot be started or fails.
std::optional<std::string> RunProgram(const std::vector<std::string> &args);

// The id of this process's visible window, waiting for it to be mapped.
std::optional<std::string> WindowOfThisProcess();

struct WindowGeometry {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the X server shows a window: its top left on the screen and its size.
std::optional<WindowGeometry> Geometry(const std::string &windowId);

// One pel (0xRRGGBB) of an X window as the server shows it, counted from the
// window's top left.
std::optional<std::uint32_t> ShownPel(const std::string &windowId, int x, int yFromTop);

}  // namespace xserver
