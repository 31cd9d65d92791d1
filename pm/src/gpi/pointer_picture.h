// The picture of a pointer in the fewest bits that hold it: both masks one bit
// a pel, the colours as 1-, 4- or 8-bit indexes into the colours shown (24
// bits a pel when there are more than 256), rows bottom first. A cached icon
// of 40 x 40 pels in 16 colours takes 1.2 KiB instead of 9.6.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <span>
#include <vector>

namespace pm {

// Sets pel x of the scan line at rows[at] to value: a colour index at 1, 4 or
// 8 bits, 0x00RRGGBB at 24; the line's bits are zero before.
void SetRowBits(std::vector<BYTE> &rows, std::size_t at, USHORT bits, LONG x, ULONG value);

// A picture as the scan lines of device-independent bitmaps hold it, bottom
// line first: both masks one bit a pel (XOR counts only where AND is set), the
// colours as 1-, 4- or 8-bit indexes into `colors` (an index past its end is
// black) or as 24-bit blue-green-red triples. Every line lies within its buffer.
struct ScanLinePicture {
  LONG cx = 0;
  LONG cy = 0;
  const BYTE *andLines = nullptr;
  const BYTE *xorLines = nullptr;
  std::size_t maskStride = 0;
  const BYTE *colorLines = nullptr;
  std::size_t colorStride = 0;
  USHORT colorBits = 1;
  std::span<const Pel> colors;
};

class PointerPicture {
 public:
  // Packs cx * cy pels, bottom row first. A nonzero AND byte: the pel is not
  // shown, and its colour is not kept.
  void Pack(LONG cx, LONG cy, std::span<const BYTE> andMask, std::span<const BYTE> xorMask, std::span<const Pel> colors);

  // The same from scan lines, without a pel-by-pel form in between; the result
  // is the one Pack gives for the same pels.
  void PackLines(const ScanLinePicture &picture);

  bool And(LONG x, LONG y) const { return Bit(and_, x, y); }
  bool Xor(LONG x, LONG y) const { return Bit(xor_, x, y); }
  // The colour of a shown pel (where And is false).
  Pel Color(LONG x, LONG y) const;

  // The colours shown, in the order they first appear (row by row from the
  // bottom), then black to fill the table; empty at 24 bits.
  const std::vector<Pel> &Palette() const { return palette_; }
  // How many of the palette's entries are colours shown.
  std::size_t ShownColors() const { return shown_; }
  USHORT ColorBits() const { return colorBits_; }

 private:
  bool Bit(const std::vector<BYTE> &rows, LONG x, LONG y) const {
    return ((rows[static_cast<std::size_t>(y) * maskRow_ + static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1) != 0;
  }

  // Chooses the colour depth for the colours counted and stores the indexes
  // at it; with more than 256 colours leaves the 24-bit lines zero for the caller.
  void StoreIndexes(std::size_t width, std::size_t height, const std::vector<BYTE> &indexes, bool many);

  std::size_t maskRow_ = 0;
  std::size_t colorRow_ = 0;
  USHORT colorBits_ = 1;
  std::size_t shown_ = 0;
  std::vector<BYTE> and_;
  std::vector<BYTE> xor_;
  std::vector<BYTE> colors_;
  std::vector<Pel> palette_;
};

}  // namespace pm
