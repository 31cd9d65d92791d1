// An icon picture as a square RGBA PNG of any size, for desktops that show the
// program's own icon: the member with the most colours, scaled by whole pels
// where it fits the size a whole number of times, else by area averaging.
#pragma once

#include "art_source.h"
#include "image/icon_image.h"

#include <optional>
#include <span>
#include <string>

namespace ptrart {

// The picture of the members at size x size pels, or nothing for no members.
std::optional<pm::IconImage> IconAtSize(std::span<const pm::IconImage> members, LONG size);

// The picture at size x size pels: the member of that size where one has the
// most colours of the members drawn by hand, else the drawing drawn at that
// size, else IconAtSize.
std::optional<pm::IconImage> PictureAtSize(const Art &art, LONG size);

// Writes the picture as RGBA, top row first: inverting pels are left clear.
bool WriteRgbaPng(const pm::IconImage &image, const std::string &path);

}  // namespace ptrart
