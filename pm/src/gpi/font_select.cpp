#include "gpi/font_select.h"

#include "base/screen.h"

#include <atomic>

namespace pm {

namespace {

// 0 until set: then the configured screen decides.
std::atomic<LONG> currentResolution{0};

}  // namespace

LONG FontResolutionForScreen(LONG screenCx, LONG screenCy) {
  return (IsLargeScreen(SIZEL{screenCx, screenCy}) ? 120 : 96) * DisplayScale();
}

void SetFontScreenSize(LONG screenCx, LONG screenCy) {
  currentResolution.store(FontResolutionForScreen(screenCx, screenCy), std::memory_order_relaxed);
}

LONG CurrentFontResolution() {
  // 0 can mean unset because only 96 or 120 is ever stored.
  if (LONG set = currentResolution.load(std::memory_order_relaxed)) return set;
  SIZEL screen = ConfiguredScreenSize();
  return FontResolutionForScreen(screen.cx, screen.cy);
}

const Font &FontState::Current() const {
  if (!font_) font_ = RealizeFont(request_, CurrentFontResolution());
  return *font_;
}

void FontState::Select(const FontRequest &request) {
  request_ = request;
  font_ = RealizeFont(request_, CurrentFontResolution());
}

bool SelectFontByName(FontState &state, std::string_view nameSize) {
  std::optional<FontRequest> request = ParseFontNameSize(nameSize);
  if (!request) return false;
  state.Select(*request);
  return true;
}

}  // namespace pm
