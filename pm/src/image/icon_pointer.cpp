#include "image/icon_pointer.h"

#include "gpi/pointer.h"
#include "image/dib_rows.h"
#include "image/icon_decode.h"
#include "image/icon_fit.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <map>
#include <vector>

namespace pm {

namespace {

// A memory presentation space for creating bitmaps, released on every path.
class MemoryPs {
 public:
  MemoryPs() {
    const HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    PSZ data[9] = {nullptr, const_cast<PSZ>("DISPLAY")};
    hdc_ = DevOpenDC(hab, OD_MEMORY, "*", 2, data, NULLHANDLE);
    SIZEL size{128, 128};
    if (hdc_ != NULLHANDLE) hps_ = GpiCreatePS(hab, hdc_, &size, PU_PELS | GPIA_ASSOC);
  }
  ~MemoryPs() {
    if (hps_ != NULLHANDLE) GpiDestroyPS(hps_);
    if (hdc_ != NULLHANDLE) DevCloseDC(hdc_);
  }
  MemoryPs(const MemoryPs &) = delete;
  MemoryPs &operator=(const MemoryPs &) = delete;
  HPS Ps() const { return hps_; }

 private:
  HDC hdc_ = NULLHANDLE;
  HPS hps_ = NULLHANDLE;
};

// A bitmap header and colour table in the long form, with room for 256 entries.
struct BitmapInfo {
  BITMAPINFOHEADER2 header{};
  RGB2 colors[256]{};
};

HBITMAP CreateBitmap(HPS hps, LONG cx, LONG cy, USHORT bitCount, std::span<const Pel> palette,
                     std::vector<BYTE> &bits) {
  BitmapInfo info;
  info.header.cbFix = sizeof(BITMAPINFOHEADER2);
  info.header.cx = static_cast<ULONG>(cx);
  info.header.cy = static_cast<ULONG>(cy);
  info.header.cPlanes = 1;
  info.header.cBitCount = bitCount;
  for (std::size_t i = 0; i < palette.size(); ++i)
    info.colors[i] = RGB2{static_cast<BYTE>(palette[i]), static_cast<BYTE>(palette[i] >> 8),
                          static_cast<BYTE>(palette[i] >> 16), 0};
  BITMAPINFOHEADER2 format = info.header;
  const HBITMAP hbm = GpiCreateBitmap(hps, &format, CBM_INIT, bits.data(), reinterpret_cast<PBITMAPINFO2>(&info));
  return hbm == HBM_ERROR ? NULLHANDLE : hbm;
}

void SetPel(std::vector<BYTE> &bits, std::size_t line, USHORT bitCount, LONG x, ULONG value) {
  switch (bitCount) {
    case 1: bits[line + x / 8] |= static_cast<BYTE>((value & 1) << (7 - x % 8)); break;
    case 4: bits[line + x / 2] |= static_cast<BYTE>((value & 0xF) << (x % 2 == 0 ? 4 : 0)); break;
    case 8: bits[line + x] = static_cast<BYTE>(value); break;
    default:
      bits[line + 3 * x] = static_cast<BYTE>(value);
      bits[line + 3 * x + 1] = static_cast<BYTE>(value >> 8);
      bits[line + 3 * x + 2] = static_cast<BYTE>(value >> 16);
      break;
  }
}

}  // namespace

HPOINTER PointerFromImage(const IconImage &image) {
  if (!ImageSizeAllowed(static_cast<ULONG>(image.cx > 0 ? image.cx : 0), static_cast<ULONG>(image.cy > 0 ? image.cy : 0)))
    return NULLHANDLE;
  const LONG cx = image.cx, cy = image.cy;
  const auto shown = [&](std::size_t i) { return image.alpha.empty() ? image.andMask[i] == 0 : image.alpha[i] >= 128; };

  // The picture's own bit count when its colours fit, else the fewest bits per
  // pel that hold the colours shown.
  std::map<Pel, ULONG> index;
  std::vector<Pel> palette;
  for (std::size_t i = 0; i < image.pels.size() && palette.size() <= 256; ++i) {
    const Pel p = image.pels[i] & 0xFFFFFF;
    if (shown(i) && index.find(p) == index.end()) {
      index.emplace(p, static_cast<ULONG>(palette.size()));
      palette.push_back(p);
    }
  }
  const USHORT fewest = palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : palette.size() <= 256 ? 8 : 24;
  const USHORT bitCount = image.bitCount >= fewest && image.bitCount <= 8 ? image.bitCount : fewest;
  if (bitCount == 24) palette.clear();
  else palette.resize(std::size_t{1} << bitCount, 0);

  const std::size_t maskRow = *DibRowBytes(1, static_cast<ULONG>(cx));
  const std::size_t colorRow = *DibRowBytes(bitCount, static_cast<ULONG>(cx));
  std::vector<BYTE> maskBits(maskRow * static_cast<std::size_t>(2 * cy), 0);
  std::vector<BYTE> colorBits(colorRow * static_cast<std::size_t>(cy), 0);
  for (LONG y = 0; y < cy; ++y) {
    for (LONG x = 0; x < cx; ++x) {
      const std::size_t i = image.Index(x, y);
      const bool show = shown(i);
      // XOR mask in the lower half, AND mask in the upper half.
      SetPel(maskBits, static_cast<std::size_t>(y) * maskRow, 1, x, !show && image.xorMask[i] ? 1 : 0);
      SetPel(maskBits, static_cast<std::size_t>(y + cy) * maskRow, 1, x, show ? 0 : 1);
      if (show) {
        const Pel p = image.pels[i] & 0xFFFFFF;
        SetPel(colorBits, static_cast<std::size_t>(y) * colorRow, bitCount, x, bitCount == 24 ? p : index.find(p)->second);
      }
    }
  }

  MemoryPs ps;
  if (ps.Ps() == NULLHANDLE) return NULLHANDLE;
  const Pel mono[2] = {0, MakePel(255, 255, 255)};
  POINTERINFO info{};
  info.fPointer = image.fPointer;
  info.xHotspot = image.xHotspot;
  info.yHotspot = image.yHotspot;
  info.hbmPointer = CreateBitmap(ps.Ps(), cx, 2 * cy, 1, mono, maskBits);
  info.hbmColor = CreateBitmap(ps.Ps(), cx, cy, bitCount, palette, colorBits);
  const HPOINTER hptr =
      info.hbmPointer != NULLHANDLE && info.hbmColor != NULLHANDLE ? WinCreatePointerIndirect(HWND_DESKTOP, &info) : NULLHANDLE;
  if (hptr == NULLHANDLE) {
    if (info.hbmPointer != NULLHANDLE) GpiDeleteBitmap(info.hbmPointer);
    if (info.hbmColor != NULLHANDLE) GpiDeleteBitmap(info.hbmColor);
  }
  return hptr;
}

std::optional<IconImage> ImageFromPointer(HPOINTER hptr) {
  const Pointer *p = FindPointer(hptr);
  if (p == nullptr) return std::nullopt;
  USHORT bitCount = 1;
  if (p->info.hbmColor != NULLHANDLE) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (GpiQueryBitmapInfoHeader(p->info.hbmColor, &header)) bitCount = header.cBitCount;
  }
  IconImage image = BlankImage(p->cx, p->cy, bitCount);
  image.fPointer = p->info.fPointer;
  image.xHotspot = p->info.xHotspot;
  image.yHotspot = p->info.yHotspot;
  for (LONG y = 0; y < p->cy; ++y)
    for (LONG x = 0; x < p->cx; ++x) {
      const std::size_t i = image.Index(x, y);
      image.andMask[i] = p->andMask[p->Index(x, y)] ? 1 : 0;
      image.xorMask[i] = image.andMask[i] && p->xorMask[p->Index(x, y)] ? 1 : 0;
      image.pels[i] = image.andMask[i] ? 0 : p->color.At(x, y);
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

HPOINTER PointerFromIconFile(std::span<const std::byte> bytes) {
  const DecodedIcons decoded = DecodeIconFile(bytes);
  if (!decoded || decoded.images.empty()) return NULLHANDLE;
  const bool pointer = decoded.images.front().fPointer;
  LONG size = WinQuerySysValue(HWND_DESKTOP, pointer ? SV_CXPOINTER : SV_CXICON);
  if (size <= 0) size = 32;
  const IconImage *chosen = ChooseIconMember(decoded.images, size);
  return PointerFromImage(FitIcon(*chosen, size));
}

}  // namespace pm
