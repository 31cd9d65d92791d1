// Decoder of bitmap-array icon and pointer files: a chain of BA headers, each
// holding one IC, PT (monochrome) or CI, CP (colour) member, or a single member
// without an array. Both the 12-byte and the longer bitmap headers are read.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace pm {

// True when the bytes begin like a bitmap-array or single-member icon file.
bool LooksLikePmIconFile(std::span<const std::byte> bytes);

// Every icon and pointer member in stored order; plain bitmap members are
// skipped. Refused when any header is out of bounds or inconsistent. With a
// choice, only the member it picks is decoded.
DecodedIcons DecodePmIconFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice = std::nullopt);

// Where the pels of the member a choice picks lie in the file's bytes, as scan
// lines (see ScanLinePicture): for packing a pointer without decoding it first.
// Valid while the bytes are; nothing when the file is refused.
struct PmIconLines {
  LONG cx = 0;
  LONG cy = 0;
  USHORT bitCount = 1;  // 1 for a monochrome member
  BOOL fPointer = FALSE;
  LONG xHotspot = 0;
  LONG yHotspot = 0;
  const BYTE *andLines = nullptr;
  const BYTE *xorLines = nullptr;
  std::size_t maskStride = 0;
  const BYTE *colorLines = nullptr;  // a monochrome member's colours are its XOR lines
  std::size_t colorStride = 0;
  std::vector<Pel> colors;
};
std::optional<PmIconLines> ChoosePmIconLines(std::span<const std::byte> bytes, const MemberChoice &choice);

}  // namespace pm
