/*
 * Holds the size limit for decoded pictures and the all-transparent picture that decoders fill in;
 * BlankImage allocates whatever it is asked for, so sizes from a file go through ImageSizeAllowed
 * first.
 */
#include "image/icon_image.h"

namespace pm {

bool ImageSizeAllowed(ULONG cx, ULONG cy) {
  if (cx == 0 || cy == 0 || cx > kMaxImageSide || cy > kMaxImageSide) return false;
  const std::size_t pels = std::size_t{cx} * cy;  // at most 2^20, no overflow
  return pels * (sizeof(Pel) + 3) <= kMaxDecodedBytes;
}

IconImage BlankImage(LONG cx, LONG cy, USHORT bitCount) {
  IconImage image;
  image.cx = cx;
  image.cy = cy;
  image.bitCount = bitCount;
  const std::size_t pels = static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy);
  image.pels.assign(pels, 0);
  image.andMask.assign(pels, 1);
  image.xorMask.assign(pels, 0);
  return image;
}

}  // namespace pm
