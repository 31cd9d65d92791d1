/*
 * Measures the default font once for each of the two display resolutions and keeps the resulting
 * character boxes. The screen size picks the resolution, and that resolution's once flag makes
 * concurrent first callers wait for a single measurement.
 */
#include "gpi/dialog_font.h"

#include "gpi/font_engine.h"
#include "gpi/font_name.h"
#include "gpi/font_select.h"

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
  // One box per resolution; there are only two.
  static std::once_flag once96, once120;
  // Each box is written only inside its own call_once, so reading it afterwards needs no lock.
  static CharBox box96, box120;
  if (FontResolutionForScreen(screenCx, screenCy) == 120) {
    std::call_once(once120, [] { box120 = ComputeCharBox(120); });
    return box120;
  }
  std::call_once(once96, [] { box96 = ComputeCharBox(96); });
  return box96;
}

}  // namespace pm
