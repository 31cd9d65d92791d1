// Between decoded pictures and the platform's pointers.
#pragma once

#include "gpi/pointer.h"
#include "image/icon_image.h"
#include "image/pm_icon_encode.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace pm {

// A pointer with the picture's masks, colours and hot spot; alpha is reduced
// to the AND mask. Its bitmaps (a mask bitmap and a colour bitmap of the
// picture's bit count when its colours fit, else of the fewest bits per pel
// that hold them) are made when WinQueryPointerInfo first asks. 0 for a
// picture of a size the platform refuses.
HPOINTER PointerFromImage(const IconImage &image);
// The same record without a handle yet, for callers that give out handles in
// an order of their own; nullptr where PointerFromImage gives 0.
std::unique_ptr<Pointer> PointerRecordFromImage(const IconImage &image);

// The picture of a pointer; bit count 1 without a colour bitmap, else that of
// the colour bitmap. Nothing for a bad handle.
std::optional<IconImage> ImageFromPointer(HPOINTER hptr);

// A bitmap-array file with the pointer as its one member.
EncodedIconFile EncodePointerIconFile(HPOINTER hptr);

// Decodes an icon file, takes the member nearest the icon size of the display
// (the pointer size for pointers) and makes a pointer of it; 0 when the bytes
// hold no usable icon.
HPOINTER PointerFromIconFile(std::span<const std::byte> bytes);
std::unique_ptr<Pointer> PointerRecordFromIconFile(std::span<const std::byte> bytes);

}  // namespace pm
