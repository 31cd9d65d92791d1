#include "gpi/dialog_font.h"

#include "gpi/font_engine.h"
#include "gpi/font_name.h"
#include "gpi/font_select.h"

#include <map>
#include <mutex>

namespace pm {

namespace {

CharBox ComputeCharBox(LONG dpi) {
  std::shared_ptr<const Font> font = RealizeFont(*ParseFontNameSize(kDefaultFontNameSize), dpi);
  const FontMetricsData &metrics = MetricsOf(*font);
  return CharBox{metrics.aveCharWidth, metrics.MaxBaselineExt()};
}

}  // namespace

CharBox DialogCharBox(LONG screenCx, LONG screenCy) {
  // One box per resolution; a process sees two at most (the scale is fixed).
  static std::mutex mutex;
  static std::map<LONG, CharBox> boxes;
  const LONG dpi = FontResolutionForScreen(screenCx, screenCy);
  std::lock_guard lock(mutex);
  auto found = boxes.find(dpi);
  if (found == boxes.end()) found = boxes.emplace(dpi, ComputeCharBox(dpi)).first;
  return found->second;
}

}  // namespace pm
