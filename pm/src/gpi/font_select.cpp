#include "gpi/font_select.h"

#include <atomic>

namespace pm {

namespace {

std::atomic<LONG> currentResolution{120};

}  // namespace

LONG FontResolutionForScreen(LONG screenCx, LONG screenCy) {
  return screenCx >= 1024 && screenCy >= 768 ? 120 : 96;
}

void SetFontScreenSize(LONG screenCx, LONG screenCy) {
  currentResolution.store(FontResolutionForScreen(screenCx, screenCy), std::memory_order_relaxed);
}

LONG CurrentFontResolution() { return currentResolution.load(std::memory_order_relaxed); }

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
