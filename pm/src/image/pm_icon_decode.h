// Decoder of bitmap-array icon and pointer files: a chain of BA headers, each
// holding one IC, PT (monochrome) or CI, CP (colour) member, or a single member
// without an array. Both the 12-byte and the longer bitmap headers are read.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <optional>
#include <span>

namespace pm {

// True when the bytes begin like a bitmap-array or single-member icon file.
bool LooksLikePmIconFile(std::span<const std::byte> bytes);

// Every icon and pointer member in stored order; plain bitmap members are
// skipped. Refused when any header is out of bounds or inconsistent. With a
// choice, only the member it picks is decoded.
DecodedIcons DecodePmIconFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice = std::nullopt);

}  // namespace pm
