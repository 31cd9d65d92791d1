// A settings daemon's XSETTINGS property on arbitrary bytes: a string found is
// one that the bytes hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/x11/xsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  if (const auto theme = pm::XSettingString(bytes, "Net/IconThemeName")) {
    const std::string_view all(reinterpret_cast<const char *>(data), size);
    if (theme->size() > size || all.find(*theme) == std::string_view::npos) __builtin_trap();
  }
  return 0;
}
