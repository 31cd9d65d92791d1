// Plain PNG images.
#include "image/icon_fit.h"
#include "image/png_read.h"

#include <cstddef>
#include <cstdint>

// Decodes the bytes as PNG and fits the first image to 40; refused input ends normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto decoded = pm::DecodePng(std::as_bytes(std::span(data, size)));
  if (decoded) (void)pm::FitIcon(decoded.images.front(), 40);
  return 0;
}
