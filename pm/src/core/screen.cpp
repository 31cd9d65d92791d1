#include "core/screen.h"

#include "base/settings.h"
#include "display/host_screen.h"

#include <algorithm>
#include <charconv>

namespace pm {

namespace {

// A side of 8192 keeps the desktop surface (32-bit pels) at 256 MiB at most.
constexpr LONG kMaxScreenSide = 8192;

std::optional<LONG> ParseSide(std::string_view text) {
  LONG value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxScreenSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SIZEL> ParseScreenSize(std::string_view text) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  std::optional<LONG> cx = ParseSide(text.substr(0, x));
  std::optional<LONG> cy = ParseSide(text.substr(x + 1));
  if (!cx || !cy) return std::nullopt;
  return SIZEL{*cx, *cy};
}

SIZEL ConfiguredScreenSize() {
  static const SIZEL size = [] {
    std::optional<std::string> setting = PlatformSetting("PM_SCREEN", "Screen");
    if (setting) {
      if (std::optional<SIZEL> parsed = ParseScreenSize(*setting)) return *parsed;
    }
    // On a host's desktop the screen is the host's usable area, in pels.
    if (std::optional<HostScreen> host = ChosenHostScreen()) {
      const LONG cx = std::clamp<LONG>(host->area.w / host->scale, 1, kMaxScreenSide);
      const LONG cy = std::clamp<LONG>(host->area.h / host->scale, 1, kMaxScreenSide);
      return SIZEL{cx, cy};
    }
    return SIZEL{1024, 768};
  }();
  return size;
}

}  // namespace pm
