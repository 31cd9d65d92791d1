// The bitmap record. A bitmap keeps its bits in its own device-independent
// format, exactly as they were given, and a pel copy for drawing from and
// into. Drawing into it makes the pels the truth until the bits are next asked for.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <vector>

namespace pm {

struct Bitmap {
  BITMAPINFOHEADER2 header{};  // as created, cbFix 64
  std::vector<RGB2> palette;   // full table below 24 bits per pel
  std::vector<BYTE> bits;      // scan lines, bottom first, padded to 32 bits
  Surface pels;
  bool bitsStale = false;       // pels were drawn into after bits were made
  HPS selectedIn = NULLHANDLE;  // under GraphicsLinkMutex()

  LONG Width() const { return pels.Width(); }
  LONG Height() const { return pels.Height(); }
  USHORT BitCount() const { return header.cBitCount; }
};

// The live bitmap, or nullptr. A bitmap is drawn into by one thread at a time.
Bitmap *FindBitmap(HBITMAP hbm);

// Brings the bits up to date with the pels after drawing.
void RefreshBits(Bitmap &bitmap);

// The colour index of a pel (the bit of a 1-bit bitmap); x and y in range.
ULONG BitmapIndexAt(Bitmap &bitmap, LONG x, LONG y);

}  // namespace pm
