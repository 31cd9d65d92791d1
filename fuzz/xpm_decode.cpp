// XPM pictures.
#include "image/icon_fit.h"
#include "image/xpm_decode.h"

#include <cstddef>
#include <cstdint>

// Decodes the bytes as XPM and fits the first image to 40; refused input ends normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto decoded = pm::DecodeXpm(std::as_bytes(std::span(data, size)));
  if (decoded) (void)pm::FitIcon(decoded.images.front(), 40);
  return 0;
}
