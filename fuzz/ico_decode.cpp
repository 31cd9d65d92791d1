// .ico and .cur files, with bitmap and PNG members.
#include "image/ico_decode.h"
#include "image/icon_fit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto decoded = pm::DecodeIcoFile(std::as_bytes(std::span(data, size)));
  if (const pm::IconImage *chosen = pm::ChooseIconMember(decoded.images, 32)) (void)pm::FitIcon(*chosen, 32);
  return 0;
}
