// Decoder of PNG images (plain image files and PNG members of .ico files).
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <span>

namespace pm {

bool LooksLikePng(std::span<const std::byte> bytes);

// One picture with its alpha channel (bit count 32). Refused when the image is
// larger than the decoder's bounds, checked before any pel is allocated.
DecodedIcons DecodePng(std::span<const std::byte> bytes);

}  // namespace pm
