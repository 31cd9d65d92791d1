// Bitmap-array icon files: decoding must refuse or succeed without faults, and
// what decodes must survive encoding and decoding again unchanged.
#include "image/icon_fit.h"
#include "image/pm_icon_decode.h"
#include "image/pm_icon_encode.h"

#include <cstddef>
#include <cstdint>

// Decodes the input, fits one chosen member to 40, then encodes all images and decodes the result,
// trapping if a step after the first decode fails or an image differs. Input refused at the first
// decode is a normal end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto decoded = pm::DecodePmIconFile(std::as_bytes(std::span(data, size)));
  if (!decoded) return 0;
  if (const pm::IconImage *chosen = pm::ChooseIconMember(decoded.images, 40)) (void)pm::FitIcon(*chosen, 40);
  const auto encoded = pm::EncodePmIconFile(decoded.images);
  if (!encoded) __builtin_trap();
  const auto again = pm::DecodePmIconFile(encoded.bytes);
  // The counts must agree before the loop, which uses one index for both lists.
  if (!again || again.images.size() != decoded.images.size()) __builtin_trap();
  for (std::size_t i = 0; i < again.images.size(); ++i) {
    const pm::IconImage &a = again.images[i], &b = decoded.images[i];
    if (a.pels != b.pels || a.andMask != b.andMask || a.xorMask != b.xorMask || a.xHotspot != b.xHotspot ||
        a.yHotspot != b.yHotspot || a.fPointer != b.fPointer)
      __builtin_trap();
  }
  return 0;
}
