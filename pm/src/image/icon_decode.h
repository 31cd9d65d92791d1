// Decoding any icon file the platform reads, told apart by content, never by name.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <optional>
#include <span>

namespace pm {

// Bitmap-array icons and pointers, .ico/.cur files, PNG images, SVG pictures
// (drawn at the chosen icon size, else the system's) and XPM pictures: every
// member, or with a choice only the member it picks.
DecodedIcons DecodeIconFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice = std::nullopt);

}  // namespace pm
