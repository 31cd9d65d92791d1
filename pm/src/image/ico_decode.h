// Decoder of .ico and .cur files: a directory of members, each a bitmap with
// its AND mask (1, 4, 8, 24 or 32 bits per pel, 32 with alpha) or a PNG image.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <optional>
#include <span>

namespace pm {

bool LooksLikeIcoFile(std::span<const std::byte> bytes);

// Every member in directory order; refused when any member's headers are bad.
// With a choice, only the member it picks is decoded.
DecodedIcons DecodeIcoFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice = std::nullopt);

}  // namespace pm
