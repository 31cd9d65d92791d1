#include "display/sdl/host_screen.h"

#include "base/screen.h"
#include "base/settings.h"
#include "display/backend_select.h"
#include "display/sdl/sdl_backend.h"
#include "display/x11/x11_host.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pm {

namespace {

constexpr int kMaxScale = 8;

int ScaleFromEnvironment() {
  for (const char *name : {"GDK_SCALE", "QT_SCALE_FACTOR"})
    if (const char *value = std::getenv(name); value && *value)
      if (int scale = HostScaleFrom(value, false)) return scale;
  if (std::optional<std::string> dpi = X11XftDpi())
    if (int scale = HostScaleFrom(*dpi, true)) return scale;
  return 1;
}

}  // namespace

bool SdlWillUseX11() {
  const char *driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return std::string_view(driver) == "x11";
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  return !(wayland && *wayland);
}

bool HostDisplayAnswers() {
  // Without X, SDL's own start finds out.
  // Under X, the same answer as the usable area tells whether the server is there at all.
  return !SdlWillUseX11() || X11UsableArea().has_value();
}

int ParseScale(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxScale) return 0;
  return value;
}

int HostScaleFrom(std::string_view text, bool dpi) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || !(value > 0)) return 0;
  const double factor = dpi ? value / 96.0 : value;
  if (factor < 1) return 1;
  return factor >= kMaxScale ? kMaxScale : int(factor);
}

int ChosenScale() {
  static const int scale = [] {
    if (std::optional<std::string> setting = PlatformSetting("PM_SCALE", "Scale")) {
      if (int parsed = ParseScale(*setting)) return parsed;
      std::fprintf(stderr, "pm: scale \"%s\" is not a whole number from 1 to %d; taking the host's\n",
                   setting->c_str(), kMaxScale);
    }
    return ScaleFromEnvironment();
  }();
  return scale;
}

std::optional<HostScreen> ChosenHostScreen() {
  static const std::optional<HostScreen> screen = []() -> std::optional<HostScreen> {
    std::vector<std::string> order = ChosenBackendOrder(false);
    if (order.empty() || order.front() != "sdl") return std::nullopt;
    // Where SDL will use X11 the area is asked of X directly, which is quick and
    // leaves SDL's start free to run beside the program's; else SDL is asked.
    std::optional<HostRect> area = SdlWillUseX11() ? X11UsableArea() : SdlUsableArea();
    if (!area) return std::nullopt;
    return HostScreen{*area, ChosenScale()};
  }();
  return screen;
}

std::optional<SIZEL> HostScreenSize() {
  std::optional<HostScreen> host = ChosenHostScreen();
  if (!host) return std::nullopt;
  const LONG cx = std::clamp<LONG>(host->area.w / host->scale, 1, kMaxScreenSide);
  const LONG cy = std::clamp<LONG>(host->area.h / host->scale, 1, kMaxScreenSide);
  return SIZEL{cx, cy};
}

}  // namespace pm
