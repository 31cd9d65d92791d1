// The size of the desktop: PM_SCREEN ("WxH") or the profile's "Screen"
// setting, else what the display's host query answers (on the sdl display
// the host's usable area), else 1024 x 768, in the screen's own pels at any
// scale. Read once; any thread.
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

// The factor the platform draws at on a screen of many pels to the inch:
// fonts at that many times the resolution the screen's size gives, system
// metrics (icons, borders, title bars, scroll bars) that many times their
// size; the screen keeps its pels. PM_SCALE or the profile's "Scale" (a whole
// number from 1 to 8), else what the display's host asks for, else 1. Read
// once; any thread.
int DisplayScale();

// The display registers how it asks its host for a scale, as for the screen
// size above; 0 from the query means the host says nothing.
using HostScaleQuery = int (*)();
void SetHostScaleQuery(HostScaleQuery query);

inline constexpr int kMaxDisplayScale = 8;

// "2" -> 2; 0 for anything but a whole number from 1 to kMaxDisplayScale.
int ParseScale(std::string_view text);

}  // namespace pm
