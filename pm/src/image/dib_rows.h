// Scan lines of device-independent bitmaps as icon files store them: bottom
// line first, each padded to a whole number of 32-bit words.
#pragma once

#include "image/byte_view.h"

#include <pm/types.h>

#include <cstddef>
#include <optional>

namespace pm {

// Bytes of one scan line of cx pels at bitCount bits, or nothing on overflow.
std::optional<std::size_t> DibRowBytes(ULONG bitCount, ULONG cx);
// Bytes of cy such lines, or nothing on overflow.
std::optional<std::size_t> DibBitsBytes(ULONG bitCount, ULONG cx, ULONG cy);

// The value of pel x in a scan line: a colour index at 1, 4 and 8 bits,
// 0x00RRGGBB at 24 bits, 0xAARRGGBB at 32 bits. The caller has checked that
// the line holds the pel.
ULONG DibPel(const ByteView &bytes, std::size_t lineOffset, ULONG bitCount, ULONG x);

}  // namespace pm
