// SVG pictures, drawn in this process so that the fuzzer sees the checks and
// the drawing; the loader draws them in a child with a time limit.
#include "image/icon_fit.h"
#include "image/svg_decode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  if (!pm::LooksLikeSvg(bytes) || !pm::SvgOutsideReference(bytes).empty()) return 0;
  const auto decoded = pm::RenderSvg(bytes, 40);
  if (decoded) (void)pm::FitIcon(decoded.images.front(), 32);
  return 0;
}
