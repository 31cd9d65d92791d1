/*
 * Computes the padded sizes of bitmap scan lines and extracts single pels from them. The size
 * functions report overflow as nothing, so callers can check the data's length before DibPel,
 * which does no bounds check.
 */
#include "image/dib_rows.h"

#include <limits>

namespace pm {

namespace {

constexpr ULONG MakeRgb24(BYTE r, BYTE g, BYTE b) {
  return (static_cast<ULONG>(r) << 16) | (static_cast<ULONG>(g) << 8) | b;
}

}  // namespace

std::optional<std::size_t> DibRowBytes(ULONG bitCount, ULONG cx) {
  const std::size_t bits = std::size_t{bitCount} * cx;  // both 32-bit: fits in 64
  if (bits > std::numeric_limits<std::size_t>::max() - 31) return std::nullopt;
  // Rounds up to whole 32-bit words: 33 pels at 1 bit give 64 / 32 = 2 words, or 8 bytes.
  return (bits + 31) / 32 * 4;
}

std::optional<std::size_t> DibBitsBytes(ULONG bitCount, ULONG cx, ULONG cy) {
  const auto row = DibRowBytes(bitCount, cx);
  if (!row) return std::nullopt;
  if (cy != 0 && *row > std::numeric_limits<std::size_t>::max() / cy) return std::nullopt;
  return *row * cy;
}

ULONG DibPel(const ByteView &bytes, std::size_t lineOffset, ULONG bitCount, ULONG x) {
  switch (bitCount) {
    case 1:
      // The leftmost pel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      return (bytes.Byte(lineOffset + x / 8) >> (7 - x % 8)) & 1;
    case 4:
      return (bytes.Byte(lineOffset + x / 2) >> (x % 2 == 0 ? 4 : 0)) & 0xF;
    case 8:
      return bytes.Byte(lineOffset + x);
    case 24: {
      const std::size_t at = lineOffset + std::size_t{x} * 3;
      // Bytes are stored blue, green, red.
      return MakeRgb24(bytes.Byte(at + 2), bytes.Byte(at + 1), bytes.Byte(at));
    }
    case 32: {
      const std::size_t at = lineOffset + std::size_t{x} * 4;
      return (static_cast<ULONG>(bytes.Byte(at + 3)) << 24) |
             MakeRgb24(bytes.Byte(at + 2), bytes.Byte(at + 1), bytes.Byte(at));
    }
    default:
      return 0;
  }
}

}  // namespace pm
