// Little-endian byte order: the one codec for the 16- and 32-bit numbers of
// the file formats that pm and its programs read and write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pm {

inline std::uint16_t LoadLE16(const std::byte *p) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) | (std::to_integer<unsigned>(p[1]) << 8));
}

inline std::uint32_t LoadLE32(const std::byte *p) {
  return std::uint32_t{LoadLE16(p)} | (std::uint32_t{LoadLE16(p + 2)} << 16);
}

inline void StoreLE16(std::byte *p, std::uint16_t v) {
  p[0] = static_cast<std::byte>(v & 0xFF);
  p[1] = static_cast<std::byte>(v >> 8);
}

inline void StoreLE32(std::byte *p, std::uint32_t v) {
  StoreLE16(p, static_cast<std::uint16_t>(v & 0xFFFF));
  StoreLE16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace pm
