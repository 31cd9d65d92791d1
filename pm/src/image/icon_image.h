// The neutral form every icon, pointer and image decoder produces: one picture
// with its colour pels, its AND/XOR masks, its hot spot and where it came from.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace pm {

// Files that would decode to more than this are refused before anything is allocated.
inline constexpr ULONG kMaxImageSide = 1024;
inline constexpr std::size_t kMaxDecodedBytes = std::size_t{16} << 20;

// Pels are stored bottom row first, cx * cy of each kind.
//   AND 0          the colour pel is shown (XOR is 0)
//   AND 1, XOR 0   the screen shows through
//   AND 1, XOR 1   the screen is inverted
// Pels under a set AND bit are 0, except in pictures with alpha, where they
// keep the colour the source gave them.
// `alpha` holds the coverage of sources with an alpha channel (PNG, 32-bit ICO
// members); it is empty otherwise, and AND is 1 where alpha is below one half.
struct IconImage {
  LONG cx = 0;
  LONG cy = 0;
  USHORT bitCount = 0;  // colour depth of the source: 1, 4, 8, 24 or 32
  BOOL fPointer = FALSE;
  LONG xHotspot = 0;  // pels from the left
  LONG yHotspot = 0;  // pels from the bottom
  USHORT cxDisplay = 0;  // the display a bitmap-array member was made for; 0 for any
  USHORT cyDisplay = 0;
  std::vector<Pel> pels;
  std::vector<BYTE> andMask;
  std::vector<BYTE> xorMask;
  std::vector<BYTE> alpha;

  std::size_t Index(LONG x, LONG y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(cx) + x; }
};

// A decoder's answer: the pictures of a file in stored order, or why it was refused.
struct DecodedIcons {
  std::vector<IconImage> images;
  std::string error;  // empty on success

  explicit operator bool() const { return error.empty(); }
  static DecodedIcons Refused(std::string why) {
    DecodedIcons d;
    d.error = std::move(why);
    return d;
  }
};

// Which member of a file is wanted: the one nearest the icon size of the
// display, or the pointer size when the file holds pointers; a smaller member
// will be enlarged by whole factors up to enlarge (the display's scale).
struct MemberChoice {
  LONG iconSize = 0;
  LONG pointerSize = 0;
  LONG enlarge = 1;
  LONG SizeFor(BOOL pointer) const { return pointer ? pointerSize : iconSize; }
};

// True when a picture of cx * cy pels is within the bounds above, counting every
// plane the neutral form holds (colour, both masks and alpha).
bool ImageSizeAllowed(ULONG cx, ULONG cy);

// An image of cx * cy pels, all transparent; the caller has checked the size.
IconImage BlankImage(LONG cx, LONG cy, USHORT bitCount);

}  // namespace pm
