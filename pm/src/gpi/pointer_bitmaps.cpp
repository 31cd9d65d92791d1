// The bitmaps of a pointer that was made straight from pels.
#include "gpi/bitmap_format.h"
#include "gpi/pointer.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <span>
#include <unordered_map>
#include <vector>

namespace pm {

namespace {

// A memory presentation space for creating bitmaps, released on every path.
class MemoryPs {
 public:
  // A step that fails leaves hps_ at NULLHANDLE, which the user of this class must test through
  // Ps().
  MemoryPs() {
    const HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    PSZ data[9] = {nullptr, const_cast<PSZ>("DISPLAY")};
    hdc_ = DevOpenDC(hab, OD_MEMORY, "*", 2, data, NULLHANDLE);
    SIZEL size{128, 128};
    if (hdc_ != NULLHANDLE) hps_ = GpiCreatePS(hab, hdc_, &size, PU_PELS | GPIA_ASSOC);
  }
  ~MemoryPs() {
    // The presentation space goes first, because it is associated with the device context.
    if (hps_ != NULLHANDLE) GpiDestroyPS(hps_);
    if (hdc_ != NULLHANDLE) DevCloseDC(hdc_);
  }
  // A copy would release the same two handles a second time.
  MemoryPs(const MemoryPs &) = delete;
  MemoryPs &operator=(const MemoryPs &) = delete;
  HPS Ps() const { return hps_; }

 private:
  HDC hdc_ = NULLHANDLE;
  HPS hps_ = NULLHANDLE;
};

// A bitmap header and colour table in the long form, with room for 256 entries.
struct BitmapInfo {
  // The colour table must directly follow the header, as the whole struct is passed as a
  // BITMAPINFO2.
  BITMAPINFOHEADER2 header{};
  RGB2 colors[256]{};
};

// Takes at most 256 palette entries; an empty palette serves 24-bit pels. Failure gives
// NULLHANDLE.
HBITMAP CreateBitmap(HPS hps, LONG cx, LONG cy, USHORT bitCount, std::span<const Pel> palette,
                     std::vector<BYTE> &bits) {
  BitmapInfo info;
  info.header.cbFix = sizeof(BITMAPINFOHEADER2);
  info.header.cx = static_cast<ULONG>(cx);
  info.header.cy = static_cast<ULONG>(cy);
  info.header.cPlanes = 1;
  info.header.cBitCount = bitCount;
  // The low byte of a Pel is blue and RGB2 starts with blue: 0xFF8000 becomes blue 0, green 0x80,
  // red 0xFF.
  for (std::size_t i = 0; i < palette.size(); ++i)
    info.colors[i] = RGB2{static_cast<BYTE>(palette[i]), static_cast<BYTE>(palette[i] >> 8),
                          static_cast<BYTE>(palette[i] >> 16), 0};
  BITMAPINFOHEADER2 format = info.header;
  const HBITMAP hbm = GpiCreateBitmap(hps, &format, CBM_INIT, bits.data(), reinterpret_cast<PBITMAPINFO2>(&info));
  // Folds the error value into NULLHANDLE, so that callers have one value to test.
  return hbm == HBM_ERROR ? NULLHANDLE : hbm;
}

}  // namespace

bool MakePointerBitmaps(const Pointer &p, POINTERINFO &info) {
  const LONG cx = p.cx, cy = p.cy;
  const PointerPicture &pic = p.picture;
  // The picture's own bit count when its colours fit, else the fewest that hold them.
  const std::size_t shown = pic.ShownColors();
  const USHORT fewest = pic.ColorBits() == 24 ? 24 : shown <= 2 ? 1 : shown <= 16 ? 4 : 8;
  // With 20 colours shown, fewest is 8, so a recorded count of 4 is raised to 8. With 2 colours
  // shown, a recorded 4 is kept although 1 would do.
  const USHORT bitCount = p.pictureBitCount >= fewest && p.pictureBitCount <= 8 ? p.pictureBitCount : fewest;
  std::vector<Pel> palette;
  std::unordered_map<Pel, ULONG> index;
  if (bitCount != 24) {
    palette.assign(pic.Palette().begin(), pic.Palette().begin() + static_cast<std::ptrdiff_t>(shown));
    // Fills the table up to its full size with black: 3 colours at 4 bits give 16 entries. The
    // filler is not entered in index, so no pel is mapped to it.
    palette.resize(std::size_t{1} << bitCount, 0);
    for (std::size_t i = 0; i < shown; ++i) index.emplace(palette[i], static_cast<ULONG>(i));
  }

  const std::size_t maskRow = *ScanLineBytes(1, static_cast<ULONG>(cx));
  const std::size_t colorRow = *ScanLineBytes(bitCount, static_cast<ULONG>(cx));
  std::vector<BYTE> maskBits(maskRow * static_cast<std::size_t>(2 * cy), 0);
  std::vector<BYTE> colorBits(colorRow * static_cast<std::size_t>(cy), 0);
  for (LONG y = 0; y < cy; ++y) {
    for (LONG x = 0; x < cx; ++x) {
      // XOR mask in the lower half, AND mask in the upper half.
      SetRowBits(maskBits, static_cast<std::size_t>(y) * maskRow, 1, x, pic.Xor(x, y));
      SetRowBits(maskBits, static_cast<std::size_t>(y + cy) * maskRow, 1, x, pic.And(x, y));
      // Pels with the AND bit set keep the zero bits the buffer started with. Only the others are
      // looked up, which relies on each of their colours being among the first shown palette
      // entries; a colour missing there would have no index to find.
      if (!pic.And(x, y)) {
        const Pel c = pic.Color(x, y);
        SetRowBits(colorBits, static_cast<std::size_t>(y) * colorRow, bitCount, x, bitCount == 24 ? c : index.find(c)->second);
      }
    }
  }

  MemoryPs ps;
  if (ps.Ps() == NULLHANDLE) return false;
  const Pel mono[2] = {0, MakePel(255, 255, 255)};
  // Twice the pointer's height, for the two masks; the two-entry table makes a 0 bit black and a 1
  // bit white.
  info.hbmPointer = CreateBitmap(ps.Ps(), cx, 2 * cy, 1, mono, maskBits);
  info.hbmColor = CreateBitmap(ps.Ps(), cx, cy, bitCount, palette, colorBits);
  if (info.hbmPointer != NULLHANDLE && info.hbmColor != NULLHANDLE) return true;
  // The caller gets both bitmaps or neither: when one could not be made, the other is deleted and
  // both handles are cleared, so info never names a deleted bitmap.
  if (info.hbmPointer != NULLHANDLE) GpiDeleteBitmap(info.hbmPointer);
  if (info.hbmColor != NULLHANDLE) GpiDeleteBitmap(info.hbmColor);
  info.hbmPointer = info.hbmColor = NULLHANDLE;
  return false;
}

}  // namespace pm
