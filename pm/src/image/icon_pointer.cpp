#include "image/icon_pointer.h"

#include "base/screen.h"
#include "gpi/pointer.h"
#include "image/dib_rows.h"
#include "image/icon_decode.h"
#include "image/icon_fit.h"
#include "image/pm_icon_decode.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <memory>
#include <vector>

namespace pm {

namespace {

// A record made from pels, before its picture is packed; its bitmaps wait until asked for.
std::unique_ptr<Pointer> PictureRecord(LONG cx, LONG cy, BOOL fPointer, LONG xHotspot, LONG yHotspot, USHORT bitCount) {
  auto p = std::make_unique<Pointer>();
  p->cx = cx;
  p->cy = cy;
  p->info.fPointer = fPointer;
  p->info.xHotspot = xHotspot;
  p->info.yHotspot = yHotspot;
  p->pictureBitCount = bitCount;
  p->bitmapsPending = true;
  return p;
}

}  // namespace

std::unique_ptr<Pointer> PointerRecordFromImage(const IconImage &image) {
  // A negative side is passed as 0, which is refused like an empty picture.
  if (!ImageSizeAllowed(static_cast<ULONG>(image.cx > 0 ? image.cx : 0), static_cast<ULONG>(image.cy > 0 ? image.cy : 0)))
    return nullptr;
  auto p = PictureRecord(image.cx, image.cy, image.fPointer, image.xHotspot, image.yHotspot, image.bitCount);
  if (image.alpha.empty()) {
    p->picture.Pack(image.cx, image.cy, image.andMask, image.xorMask, image.pels);
    return p;
  }
  // Alpha is reduced to the AND mask: a pel is shown when it is at least half opaque.
  const std::size_t n = image.pels.size();
  // The mask is built afresh from alpha, and the picture's own andMask is not read on this route:
  // 128 shows a pel, 127 hides it.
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
      // Masks are brought to the form IconImage asks for: XOR only under a set AND bit, and colour
      // only where AND is clear.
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

namespace {

// A member of the size shown goes from the file's scan lines to the pointer's
// picture in one step: the pel-by-pel form costs more than the packing.
std::unique_ptr<Pointer> PointerRecordFromLines(const PmIconLines &lines) {
  // No size check is made here, since the lines come from ChoosePmIconLines, whose header parsing
  // has applied ImageSizeAllowed. The line pointers reach into the file's bytes, which must stay
  // alive until packing is done.
  auto p = PictureRecord(lines.cx, lines.cy, lines.fPointer, lines.xHotspot, lines.yHotspot, lines.bitCount);
  p->picture.PackLines(ScanLinePicture{lines.cx, lines.cy, lines.andLines, lines.xorLines, lines.maskStride,
                                       lines.colorLines, lines.colorStride, lines.bitCount, lines.colors});
  return p;
}

}  // namespace

std::unique_ptr<Pointer> PointerRecordFromIconFile(std::span<const std::byte> bytes) {
  // A member made for a screen of fewer pels to the inch is enlarged by the display's scale.
  MemberChoice choice{WinQuerySysValue(HWND_DESKTOP, SV_CXICON), WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER),
                      DisplayScale()};
  if (choice.iconSize <= 0) choice.iconSize = 32;
  if (choice.pointerSize <= 0) choice.pointerSize = 32;
  if (LooksLikePmIconFile(bytes)) {
    const std::optional<PmIconLines> lines = ChoosePmIconLines(bytes, choice);
    if (!lines) return nullptr;
    const LONG size = choice.SizeFor(lines->fPointer);
    if (lines->cx == size && lines->cy == size) return PointerRecordFromLines(*lines);
  }
  const DecodedIcons decoded = DecodeIconFile(bytes, choice);
  if (!decoded || decoded.images.empty()) return nullptr;
  const IconImage &chosen = decoded.images.front();
  const LONG size = choice.SizeFor(chosen.fPointer);
  if (chosen.cx == size && chosen.cy == size) return PointerRecordFromImage(chosen);
  return PointerRecordFromImage(FitIcon(chosen, size, choice.enlarge));
}

HPOINTER PointerFromIconFile(std::span<const std::byte> bytes) { return AddPointer(PointerRecordFromIconFile(bytes)); }

}  // namespace pm
