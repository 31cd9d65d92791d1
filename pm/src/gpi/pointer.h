// The pointer record: what WinCreatePointerIndirect was given, and the masks
// and colour pels taken from its bitmaps at creation, so that drawing never
// depends on the bitmaps afterwards.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <vector>

namespace pm {

struct Pointer {
  POINTERINFO info{};
  LONG cx = 0;
  LONG cy = 0;
  std::vector<BYTE> andMask;  // cx * cy, bottom row first
  std::vector<BYTE> xorMask;
  Surface color;  // cx * cy; black and white from XOR when the pointer has no colour bitmap

  std::size_t Index(LONG x, LONG y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(cx) + x; }
};

// The live pointer, or nullptr. Pointers do not change after creation.
const Pointer *FindPointer(HPOINTER hptr);

}  // namespace pm
