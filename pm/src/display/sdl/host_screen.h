// The host's screen as the sdl display uses it: the usable area (without
// panels) of the monitor that holds the pointer at start-up, and the factor
// by which every pel is shown.
#pragma once

#include "display/host_mapping.h"

#include <pm/types.h>

#include <optional>
#include <string_view>

namespace pm {

struct HostScreen {
  HostRect area;
  int scale = 1;
};

// Asked once per process, when the sdl display is the first choice and the
// host answers; nothing otherwise.
std::optional<HostScreen> ChosenHostScreen();

// Whether the host display that the environment names answers: under X, the
// server accepts a connection. A DISPLAY left over from a session that ended
// does not count.
bool HostDisplayAnswers();
// Whether SDL will draw through X: SDL_VIDEODRIVER asks for x11, or leaves
// the choice and no Wayland display is named.
bool SdlWillUseX11();

// That area in desktop pels (divided by the scale, sides cut to base's
// limit): what the display registers with base as the host's screen size.
std::optional<SIZEL> HostScreenSize();

// The factor by which pels are shown: PM_SCALE or the profile's "Scale"
// when set, else what the host asks for (GDK_SCALE, QT_SCALE_FACTOR, then
// the X resource Xft.dpi: 96 dpi per step), never below 1.
int ChosenScale();

// "2" -> 2; 0 for anything but a whole number from 1 to 8.
int ParseScale(std::string_view text);
// The whole factor a host setting asks for: "2", "1.5" (-> 1) or a dpi
// ("192" with dpi true -> 2); 0 when it says nothing usable.
int HostScaleFrom(std::string_view text, bool dpi);

}  // namespace pm
