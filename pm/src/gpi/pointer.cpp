#include "gpi/pointer.h"

#include "base/handle_table.h"
#include "gpi/bitmap.h"

#include <pm/gpi.h>

#include <memory>
#include <mutex>

namespace pm {

namespace {

using PointerTable = HandleTable<Pointer, HandleKind::Pointer>;

PointerTable &Table() {
  static PointerTable table;
  return table;
}

// Guards the bitmaps of records whose bitmaps are made when first asked for.
std::mutex &BitmapsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Reads the AND and XOR halves of the mask and the colour pels into p.
bool TakeImage(Pointer &p, Bitmap &mask, Bitmap *color) {
  // The mask stacks two images of equal height, so a 32 x 64 mask describes a 32 x 32 pointer.
  if (mask.BitCount() != 1 || mask.Height() % 2 != 0) return false;
  p.cx = mask.Width();
  p.cy = mask.Height() / 2;
  if (color && (color->Width() != p.cx || color->Height() != p.cy)) return false;
  const std::size_t n = static_cast<std::size_t>(p.cx) * static_cast<std::size_t>(p.cy);
  std::vector<BYTE> andMask(n), xorMask(n);
  std::vector<Pel> colors(n);
  for (LONG y = 0; y < p.cy; ++y) {
    for (LONG x = 0; x < p.cx; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(p.cx) + static_cast<std::size_t>(x);
      xorMask[i] = static_cast<BYTE>(BitmapIndexAt(mask, x, y));
      // The AND half starts cy rows above the XOR half: with cy 32, row 0 of the pointer takes its
      // XOR bits from mask row 0 and its AND bits from mask row 32.
      andMask[i] = static_cast<BYTE>(BitmapIndexAt(mask, x, y + p.cy));
      colors[i] = color ? color->pels.At(x, y) : (xorMask[i] ? MakePel(255, 255, 255) : 0);
    }
  }
  p.picture.Pack(p.cx, p.cy, andMask, xorMask, colors);
  return true;
}

void DeleteOwnedBitmaps(const POINTERINFO &info) {
  for (HBITMAP hbm : {info.hbmPointer, info.hbmColor, info.hbmMiniPointer, info.hbmMiniColor})
    if (hbm != NULLHANDLE) GpiDeleteBitmap(hbm);
}

// Makes one pointer at a time; never held while the bitmaps' lock is.
std::mutex &MakeMutex() {
  static std::mutex mutex;
  return mutex;
}

// Makes a pointer of WinCreatePointerLater from its bytes. One whose bytes do
// not make a pointer stays without pels, and draws nothing.
void MakeNow(Pointer &p) {
  std::lock_guard lock(MakeMutex());
  if (p.made.load(std::memory_order_acquire)) return;
  const std::unique_ptr<Pointer::Later> later = std::move(p.later);
  POINTERINFO info{};
  if (later && later->make(later->hwnd, later->bytes.data(), static_cast<ULONG>(later->bytes.size()), &info)) {
    Bitmap *mask = FindBitmap(info.hbmPointer);
    Bitmap *color = info.hbmColor != NULLHANDLE ? FindBitmap(info.hbmColor) : nullptr;
    if (mask && (info.hbmColor == NULLHANDLE || color) && TakeImage(p, *mask, color)) {
      p.info = info;
    } else {
      DeleteOwnedBitmaps(info);
    }
  }
  p.made.store(true, std::memory_order_release);
}

Pointer *FindMade(HPOINTER hptr) {
  Pointer *p = Table().Find(hptr);
  if (p && !p->made.load(std::memory_order_acquire)) MakeNow(*p);
  return p;
}

}  // namespace

const Pointer *FindPointer(HPOINTER hptr) { return FindMade(hptr); }

HPOINTER AddPointer(std::unique_ptr<Pointer> pointer) { return pointer ? Table().Add(std::move(pointer)) : NULLHANDLE; }

}  // namespace pm

HPOINTER WinCreatePointerIndirect(HWND, PPOINTERINFO pptri) {
  if (!pptri) return NULLHANDLE;
  pm::Bitmap *mask = pm::FindBitmap(pptri->hbmPointer);
  if (!mask) return NULLHANDLE;
  pm::Bitmap *color = nullptr;
  if (pptri->hbmColor != NULLHANDLE) {
    // A colour handle that names no bitmap fails the call; it does not fall back to black and
    // white.
    color = pm::FindBitmap(pptri->hbmColor);
    if (!color) return NULLHANDLE;
  }
  auto p = std::make_unique<pm::Pointer>();
  // The record takes over the bitmap handles, since WinDestroyPointer deletes them; when creation
  // fails they are left alone.
  p->info = *pptri;
  if (!pm::TakeImage(*p, *mask, color)) return NULLHANDLE;
  return pm::Table().Add(std::move(p));
}

HPOINTER WinCreatePointerLater(HWND hwndDesktop, PFNMAKEPOINTER pfnMake, const BYTE *pb, ULONG cb) {
  if (!pfnMake || (!pb && cb > 0)) return NULLHANDLE;
  auto p = std::make_unique<pm::Pointer>();
  p->later = std::make_unique<pm::Pointer::Later>(pm::Pointer::Later{pfnMake, hwndDesktop, std::vector<BYTE>(pb, pb + cb)});
  p->made.store(false, std::memory_order_release);
  return pm::Table().Add(std::move(p));
}

BOOL WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pptri) {
  pm::FindMade(hptr);
  std::lock_guard lock(pm::BitmapsMutex());
  pm::Pointer *p = pm::Table().Find(hptr);
  if (!p || !pptri) return FALSE;
  if (p->bitmapsPending) {
    POINTERINFO made = p->info;
    if (!pm::MakePointerBitmaps(*p, made)) return FALSE;
    p->info = made;
    p->bitmapsPending = false;
  }
  *pptri = p->info;
  return TRUE;
}

BOOL WinDestroyPointer(HPOINTER hptr) {
  std::lock_guard lock(pm::BitmapsMutex());
  // Removing the handle first hands the record over to this call; it is freed on return, after its
  // bitmaps are deleted.
  std::unique_ptr<pm::Pointer> p = pm::Table().Remove(hptr);
  if (!p) return FALSE;
  pm::DeleteOwnedBitmaps(p->info);
  return TRUE;
}
