#include "image/icon_pointer.h"

#include "gpi/pointer.h"
#include "image/dib_rows.h"
#include "image/icon_decode.h"
#include "image/icon_fit.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <memory>
#include <vector>

namespace pm {

std::unique_ptr<Pointer> PointerRecordFromImage(const IconImage &image) {
  if (!ImageSizeAllowed(static_cast<ULONG>(image.cx > 0 ? image.cx : 0), static_cast<ULONG>(image.cy > 0 ? image.cy : 0)))
    return nullptr;
  auto p = std::make_unique<Pointer>();
  p->cx = image.cx;
  p->cy = image.cy;
  p->info.fPointer = image.fPointer;
  p->info.xHotspot = image.xHotspot;
  p->info.yHotspot = image.yHotspot;
  p->pictureBitCount = image.bitCount;
  p->bitmapsPending = true;
  if (image.alpha.empty()) {
    p->picture.Pack(image.cx, image.cy, image.andMask, image.xorMask, image.pels);
    return p;
  }
  // Alpha is reduced to the AND mask: a pel is shown when it is at least half opaque.
  const std::size_t n = image.pels.size();
  std::vector<BYTE> andMask(n);
  for (std::size_t i = 0; i < n; ++i) andMask[i] = image.alpha[i] >= 128 ? 0 : 1;
  p->picture.Pack(image.cx, image.cy, andMask, image.xorMask, image.pels);
  return p;
}

HPOINTER PointerFromImage(const IconImage &image) { return AddPointer(PointerRecordFromImage(image)); }

std::optional<IconImage> ImageFromPointer(HPOINTER hptr) {
  const Pointer *p = FindPointer(hptr);
  if (p == nullptr) return std::nullopt;
  USHORT bitCount = 1;
  POINTERINFO info{};
  if (WinQueryPointerInfo(hptr, &info) && info.hbmColor != NULLHANDLE) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (GpiQueryBitmapInfoHeader(info.hbmColor, &header)) bitCount = header.cBitCount;
  }
  IconImage image = BlankImage(p->cx, p->cy, bitCount);
  image.fPointer = p->info.fPointer;
  image.xHotspot = p->info.xHotspot;
  image.yHotspot = p->info.yHotspot;
  for (LONG y = 0; y < p->cy; ++y)
    for (LONG x = 0; x < p->cx; ++x) {
      const std::size_t i = image.Index(x, y);
      image.andMask[i] = p->picture.And(x, y) ? 1 : 0;
      image.xorMask[i] = image.andMask[i] && p->picture.Xor(x, y) ? 1 : 0;
      image.pels[i] = image.andMask[i] ? 0 : p->picture.Color(x, y);
    }
  return image;
}

EncodedIconFile EncodePointerIconFile(HPOINTER hptr) {
  const auto image = ImageFromPointer(hptr);
  if (!image) {
    EncodedIconFile refused;
    refused.error = "not a pointer";
    return refused;
  }
  return EncodePmIconFile(std::span(&*image, 1));
}

std::unique_ptr<Pointer> PointerRecordFromIconFile(std::span<const std::byte> bytes) {
  MemberChoice choice{WinQuerySysValue(HWND_DESKTOP, SV_CXICON), WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER)};
  if (choice.iconSize <= 0) choice.iconSize = 32;
  if (choice.pointerSize <= 0) choice.pointerSize = 32;
  const DecodedIcons decoded = DecodeIconFile(bytes, choice);
  if (!decoded || decoded.images.empty()) return nullptr;
  const IconImage &chosen = decoded.images.front();
  const LONG size = choice.SizeFor(chosen.fPointer);
  if (chosen.cx == size && chosen.cy == size) return PointerRecordFromImage(chosen);
  return PointerRecordFromImage(FitIcon(chosen, size));
}

HPOINTER PointerFromIconFile(std::span<const std::byte> bytes) { return AddPointer(PointerRecordFromIconFile(bytes)); }

}  // namespace pm
