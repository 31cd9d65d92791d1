/*
 * Chooses the desktop size from the setting, then the registered host query, then a fixed default.
 * The first call to ConfiguredScreenSize settles the answer, so the query must be registered
 * before it.
 */
#include "base/screen.h"

#include "base/settings.h"

#include <atomic>
#include <charconv>

namespace pm {

namespace {

// Constant initialization sets the null before any dynamic initializer runs, so it cannot wipe out
// an early registration.
constinit std::atomic<HostScreenQuery> hostQuery{nullptr};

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
