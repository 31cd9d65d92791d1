// Between decoded pictures and the platform's pointers.
#pragma once

#include "image/icon_image.h"
#include "image/pm_icon_encode.h"

#include <cstddef>
#include <optional>
#include <span>

namespace pm {

// A pointer with the picture's masks, colours and hot spot: a mask bitmap and
// a colour bitmap of the picture's bit count (1, 4 or 8) when its colours fit,
// else of the fewest bits per pel that hold them. Alpha is reduced to the AND
// mask. 0 when the platform refuses the bitmaps.
HPOINTER PointerFromImage(const IconImage &image);

// The picture of a pointer; bit count 1 without a colour bitmap, else that of
// the colour bitmap. Nothing for a bad handle.
std::optional<IconImage> ImageFromPointer(HPOINTER hptr);

// A bitmap-array file with the pointer as its one member.
EncodedIconFile EncodePointerIconFile(HPOINTER hptr);

// Decodes an icon file, takes the member nearest the icon size of the display
// (the pointer size for pointers) and makes a pointer of it; 0 when the bytes
// hold no usable icon.
HPOINTER PointerFromIconFile(std::span<const std::byte> bytes);

}  // namespace pm
