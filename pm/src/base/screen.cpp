#include "base/screen.h"

#include "base/settings.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>

namespace pm {

namespace {

constinit std::atomic<HostScreenQuery> hostQuery{nullptr};
constinit std::atomic<HostScaleQuery> hostScaleQuery{nullptr};

std::optional<LONG> ParseSide(std::string_view text) {
  LONG value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits that were consumed: "768 " is refused here, while "-5" parses
  // and fails the range test.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxScreenSide) return std::nullopt;
  return value;
}

}  // namespace

void SetHostScreenQuery(HostScreenQuery query) { hostQuery.store(query, std::memory_order_release); }

void SetHostScaleQuery(HostScaleQuery query) { hostScaleQuery.store(query, std::memory_order_release); }

int ParseScale(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxDisplayScale) return 0;
  return value;
}

int DisplayScale() {
  static const int scale = [] {
    if (std::optional<std::string> setting = PlatformSetting("PM_SCALE", "Scale")) {
      if (int parsed = ParseScale(*setting)) return parsed;
      std::fprintf(stderr, "pm: scale \"%s\" is not a whole number from 1 to %d; taking the host's\n",
                   setting->c_str(), kMaxDisplayScale);
    }
    if (HostScaleQuery query = hostScaleQuery.load(std::memory_order_acquire))
      if (int host = query(); host >= 1) return std::min(host, kMaxDisplayScale);
    return 1;
  }();
  return scale;
}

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
      // A malformed or out-of-range setting is passed over, and the host is asked as if none were
      // set.
      if (std::optional<SIZEL> parsed = ParseScreenSize(*setting)) return *parsed;
    }
    if (HostScreenQuery query = hostQuery.load(std::memory_order_acquire))
      if (std::optional<SIZEL> host = query()) return *host;
    return SIZEL{1024, 768};
  }();
  return size;
}

}  // namespace pm
