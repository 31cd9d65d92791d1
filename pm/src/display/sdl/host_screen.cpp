#include "display/sdl/host_screen.h"

#include "base/screen.h"
#include "display/backend_select.h"
#include "display/wayland/wayland_host.h"
#include "display/x11/x11_host.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace pm {

namespace {

bool EnvSet(const char *name) {
  const char *value = std::getenv(name);
  return value && *value;
}

int ScaleFromHost() {
  for (const char *name : {"GDK_SCALE", "QT_SCALE_FACTOR"})
    if (const char *value = std::getenv(name); value && *value)
      if (int scale = HostScaleFrom(value, false)) return scale;
  switch (ChosenSdlHost()) {
    case SdlHost::X11:
      if (std::optional<std::string> dpi = X11XftDpi())
        if (int scale = HostScaleFrom(*dpi, true)) return scale;
      break;
    case SdlHost::Wayland:
      if (std::optional<WaylandOutput> output = WaylandFirstOutput()) return std::clamp(output->scale, 1, kMaxDisplayScale);
      break;
    default: break;
  }
  return 1;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

}  // namespace

SdlHost SdlHostFor(const HostOffer &offer) {
  if (offer.videoDriver.empty()) {
    if (offer.xNamed && offer.xAnswers()) return SdlHost::X11;
    if (offer.waylandNamed && offer.waylandAnswers()) return SdlHost::Wayland;
    return SdlHost::None;
  }
  std::string_view rest = offer.videoDriver;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (SameName(name, "x11")) {
      if (offer.xNamed && offer.xAnswers()) return SdlHost::X11;
    } else if (SameName(name, "wayland")) {
      // SDL's Wayland video also tries the compositor's default socket.
      if (offer.waylandAnswers()) return SdlHost::Wayland;
    } else if (!name.empty()) {
      return SdlHost::Other;
    }
  }
  return SdlHost::None;
}

SdlHost ChosenSdlHost() {
  static const SdlHost host = [] {
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    return SdlHostFor(HostOffer{driver ? driver : "", EnvSet("DISPLAY"), EnvSet("WAYLAND_DISPLAY"),
                                [] { return X11UsableArea().has_value(); },
                                [] { return WaylandFirstOutput().has_value(); }});
  }();
  return host;
}

const char *SdlDriversToTry() {
  const bool x = EnvSet("DISPLAY"), wayland = EnvSet("WAYLAND_DISPLAY");
  // Without a Wayland display named, SDL would go on to a socket nobody named.
  return x && wayland ? "x11,wayland" : x ? "x11" : wayland ? "wayland" : "";
}

bool HostDisplayAnswers() {
  // Another driver asked for by name: SDL's own start finds out.
  return ChosenSdlHost() != SdlHost::None;
}

int HostScaleFrom(std::string_view text, bool dpi) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || !(value > 0)) return 0;
  const double factor = dpi ? value / 96.0 : value;
  if (factor < 1) return 1;
  return factor >= kMaxDisplayScale ? kMaxDisplayScale : int(factor);
}

int HostScale() {
  static const int scale = ScaleFromHost();
  return scale;
}

std::optional<HostScreen> ChosenHostScreen() {
  static const std::optional<HostScreen> screen = []() -> std::optional<HostScreen> {
    std::vector<std::string> order = ChosenBackendOrder(false);
    if (order.empty() || order.front() != "sdl") return std::nullopt;
    switch (ChosenSdlHost()) {
      case SdlHost::X11:
        if (std::optional<HostRect> area = X11UsableArea()) return HostScreen{*area, 1};
        break;
      case SdlHost::Wayland:
        // No Wayland protocol tells the panels: the output's whole logical area.
        if (std::optional<WaylandOutput> output = WaylandFirstOutput(); output && output->area.w > 0 && output->area.h > 0)
          return HostScreen{output->area, output->scale};
        break;
      default: break;
    }
    return std::nullopt;
  }();
  return screen;
}

std::optional<SIZEL> HostScreenSize() {
  std::optional<HostScreen> host = ChosenHostScreen();
  if (!host) return std::nullopt;
  const long long px = (long long)host->area.w * host->pixelsPerUnit, py = (long long)host->area.h * host->pixelsPerUnit;
  const LONG cx = LONG(std::clamp<long long>(px, 1, kMaxScreenSide));
  const LONG cy = LONG(std::clamp<long long>(py, 1, kMaxScreenSide));
  return SIZEL{cx, cy};
}

}  // namespace pm
