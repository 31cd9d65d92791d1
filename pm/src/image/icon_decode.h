// Decoding any icon file the platform reads, told apart by content, never by name.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <span>

namespace pm {

// Bitmap-array icons and pointers, .ico/.cur files and PNG images.
DecodedIcons DecodeIconFile(std::span<const std::byte> bytes);

}  // namespace pm
