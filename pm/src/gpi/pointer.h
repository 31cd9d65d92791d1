// The pointer record: what WinCreatePointerIndirect was given, and the masks
// and colour pels taken from its bitmaps at creation, so that drawing never
// depends on the bitmaps afterwards. A pointer made straight from a decoded
// picture holds only its pels and masks; its bitmaps are made the first time
// someone asks for them, which for the icons of a notebook is never.
#pragma once

#include "gpi/pointer_picture.h"

#include <pm/icon.h>
#include <pm/types.h>

#include <atomic>

#include <memory>
#include <vector>

namespace pm {

struct Pointer {
  // A pointer of WinCreatePointerLater: what makes it when first asked for.
  struct Later {
    PFNMAKEPOINTER make;
    HWND hwnd;
    std::vector<BYTE> bytes;
  };

  POINTERINFO info{};
  LONG cx = 0;
  LONG cy = 0;
  PointerPicture picture;  // black and white from XOR when the pointer has no colour bitmap
  USHORT pictureBitCount = 0;  // made from pels: the picture's colour depth; 0 when made from bitmaps
  bool bitmapsPending = false;  // made from pels and info's bitmaps not made yet
  std::unique_ptr<Later> later;  // set while the pointer is not made yet
  std::atomic<bool> made{true};  // false until later has made the pointer
};

// The live pointer, or nullptr; one of WinCreatePointerLater is made first.
// What drawing reads does not change after that.
const Pointer *FindPointer(HPOINTER hptr);

// Puts a finished record in the pointer table; 0 for none.
HPOINTER AddPointer(std::unique_ptr<Pointer> pointer);

// The mask and colour bitmaps of a record made from pels, into info: the
// masks in one 1-bit bitmap, the colours at the picture's bit count (1, 4 or
// 8) when they fit, else at the fewest bits per pel that hold them.
bool MakePointerBitmaps(const Pointer &pointer, POINTERINFO &info);

}  // namespace pm
