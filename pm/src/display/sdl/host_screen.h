// The host's screen as the sdl display uses it: which host SDL's video will
// draw on, the usable area (without panels where the host tells them) of the
// monitor that holds the pointer at start-up, and the scale the host asks
// programs to draw at. Asked before SDL's video has started, and never of SDL: under
// X over a short connection of its own, under Wayland of the compositor's
// first output.
#pragma once

#include "display/host_mapping.h"

#include <pm/types.h>

#include <functional>
#include <optional>
#include <string_view>

namespace pm {

enum class SdlHost { None, X11, Wayland, Other };

// What the environment offers, for SdlHostFor; the answers are asked only
// where the choice needs them.
struct HostOffer {
  std::string_view videoDriver;  // SDL_VIDEODRIVER: SDL's drivers to try in order; empty: SDL's own order
  bool xNamed = false;           // DISPLAY is set
  bool waylandNamed = false;     // WAYLAND_DISPLAY is set
  std::function<bool()> xAnswers;
  std::function<bool()> waylandAnswers;
};

// The host SDL 2 will draw on: the first of the drivers SDL_VIDEODRIVER lists
// whose host answers (Other for a driver that is neither X nor Wayland), else
// X where DISPLAY names a server that answers, else Wayland where
// WAYLAND_DISPLAY names a compositor: as SDL 2 chooses, X (through XWayland)
// first when both are there. None when no host answers.
SdlHost SdlHostFor(const HostOffer &offer);
// The same for this process's environment, asked once.
SdlHost ChosenSdlHost();
// What SDL is told to try where SDL_VIDEODRIVER says nothing: the hosts the
// environment names, X first; "" when it names none.
const char *SdlDriversToTry();

struct HostScreen {
  HostRect area;          // in host units
  int pixelsPerUnit = 1;  // host pixels a host unit has each way
};

// Asked once per process, when the sdl display is the first choice and the
// host answers; nothing otherwise.
std::optional<HostScreen> ChosenHostScreen();

// Whether the host display that the environment names answers: an X server
// that accepts a connection, a Wayland compositor that answers. A DISPLAY left
// over from a session that ended does not count.
bool HostDisplayAnswers();

// That area in desktop pels, one a host pixel (sides cut to base's limit):
// what the display registers with base as the host's screen size.
std::optional<SIZEL> HostScreenSize();

// The scale the host asks programs to draw at (GDK_SCALE, QT_SCALE_FACTOR,
// then under X the X resource Xft.dpi, 96 dpi per step, under Wayland the
// output's scale), never below 1; PM_SCALE, which comes before it, is base's
// (DisplayScale).
int HostScale();
// The whole factor a host setting asks for: "2", "1.5" (-> 1) or a dpi
// ("192" with dpi true -> 2); 0 when it says nothing usable.
int HostScaleFrom(std::string_view text, bool dpi);

}  // namespace pm
