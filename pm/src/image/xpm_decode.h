// Decoder of XPM pictures (the C-source form, version 3).
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <span>

namespace pm {

// Begins with the "/* XPM */" comment.
bool LooksLikeXpm(std::span<const std::byte> bytes);

// One picture; the colour "None" is transparent. Refused when the picture is
// larger than the decoder's bounds, uses more than 4 characters a pel, or a
// pel or colour that the file does not define.
DecodedIcons DecodeXpm(std::span<const std::byte> bytes);

}  // namespace pm
