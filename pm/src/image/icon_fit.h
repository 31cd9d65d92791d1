// Picking the member of an icon file that suits the display, and bringing a
// picture to the system icon size.
#pragma once

#include "image/icon_image.h"

#include <span>

namespace pm {

// The member nearest `size` pels: one of exactly that size first, then the
// smallest larger one (it will be scaled down), then of the smaller ones the
// one that comes largest when enlarged by whole factors up to enlarge (as
// FitIcon does), the larger member where two come as large; among equals the
// one with more colours. Null for no members.
const IconImage *ChooseIconMember(std::span<const IconImage> members, LONG size, LONG enlarge = 1);

// The picture on a size x size canvas: a larger one scaled down by area
// averaging (keeping its aspect ratio), a smaller one enlarged by the largest
// whole factor up to enlarge that fits (each pel a square of pels), centred.
IconImage FitIcon(const IconImage &image, LONG size, LONG enlarge = 1);

// The picture with each pel a factor x factor square (the hot spot in its square's middle).
IconImage Enlarge(const IconImage &image, LONG factor);

// Scales a picture to cx x cy pels (both at most the source's), each pel the
// area-weighted average of the source pels it covers, colours weighted by opacity.
IconImage ScaleDown(const IconImage &image, LONG cx, LONG cy);

}  // namespace pm
