// Decoding any icon file the platform reads, told apart by content, never by name.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <span>
#include <string>

namespace pm {

// Bitmap-array icons and pointers, .ico/.cur files and PNG images.
DecodedIcons DecodeIconFile(std::span<const std::byte> bytes);

// Reads a host file whole and decodes it; refuses files over a bound without
// reading them. The name is a host path (already mapped).
DecodedIcons DecodeIconFileAt(const std::string &hostPath);

}  // namespace pm
