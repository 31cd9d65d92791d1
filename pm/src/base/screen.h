// The size of the desktop: PM_SCREEN ("WxH") or the profile's "Screen"
// setting, else what the display's host query answers (on the sdl display
// the host's usable area divided by the scale), else 1024 x 768. Read once;
// any thread.
#pragma once

#include <pm/types.h>

#include <optional>
#include <string_view>

namespace pm {

SIZEL ConfiguredScreenSize();

// The display registers how it asks the host for a screen size; base cannot
// name the display. It registers while the program starts, before anyone
// reads the size; nothing registered means no host.
using HostScreenQuery = std::optional<SIZEL> (*)();
void SetHostScreenQuery(HostScreenQuery query);

// Sides beyond this are refused or cut: the desktop surface (32-bit pels)
// stays at 256 MiB at most.
inline constexpr LONG kMaxScreenSide = 8192;

// "1280x1024" -> {1280, 1024}; nothing for anything else, sizes outside
// 1..8192 included.
std::optional<SIZEL> ParseScreenSize(std::string_view text);

// Screens of 1024 x 768 and more get the larger icons, scroll bars and fonts.
inline bool IsLargeScreen(SIZEL screen) { return screen.cx >= 1024 && screen.cy >= 768; }

}  // namespace pm
