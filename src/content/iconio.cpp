// ReadIcon and WriteIcon: icon records, the serialised form of a pointer.
#include "content/iconio.h"

#include "content/iconpalette.h"
#include "content/iconrecord.h"

#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

// Records are read and written as the host lays out the platform structures.
static_assert(std::endian::native == std::endian::little);

namespace {

// The memory device context and presentation space for creating and querying
// icon bitmaps. One pair serves every call and lives until the process ends.
HDC hdcIcon;
HPS hpsIcon;
PSZ dcdatablk[9] = {nullptr, const_cast<PSZ>("DISPLAY"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr};
std::mutex iconMutex;

constexpr std::size_t kStep = 64 * 1024;

HPS IconPS(HAB habIcon) {
  if (hpsIcon == NULLHANDLE) {
    hdcIcon = DevOpenDC(habIcon, OD_MEMORY, "*", 8, reinterpret_cast<PDEVOPENDATA>(dcdatablk), NULLHANDLE);
    SIZEL sizl{128, 128};
    hpsIcon = GpiCreatePS(habIcon, hdcIcon, &sizl, PU_PELS | GPIA_ASSOC);
  }
  return hpsIcon;
}

class StreamSource : public IconRecordSource {
 public:
  explicit StreamSource(std::FILE *fPtr) : fPtr_(fPtr) {}
  bool Read(void *dest, std::size_t n) override { return std::fread(dest, 1, n, fPtr_) == n; }

 private:
  std::FILE *fPtr_;
};

// Reads n bytes into buf, growing it only as the source delivers them.
bool ReadSection(IconRecordSource &in, std::vector<BYTE> *buf, std::uint64_t n) {
  buf->clear();
  while (buf->size() < n) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - buf->size(), kStep));
    std::size_t have = buf->size();
    buf->resize(have + want);
    if (!in.Read(buf->data() + have, want)) return false;
  }
  return true;
}

// Passes over n bytes; false when the source ends first.
bool Skip(IconRecordSource &in, std::uint64_t n) {
  BYTE sink[4096];
  while (n > 0) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof sink));
    if (!in.Read(sink, want)) return false;
    n -= want;
  }
  return true;
}

// Bit counts that bitmaps can be created with.
bool Creatable(const BITMAPINFOHEADER2 &head) {
  return head.cx > 0 && head.cy > 0 && head.cPlanes == 1 &&
         (head.cBitCount == 1 || head.cBitCount == 4 || head.cBitCount == 8 || head.cBitCount == 24);
}

// A colour header without extent stands for a pointer without colour bitmap.
bool NoColour(const BITMAPINFOHEADER2 &head) { return head.cx == 0 && head.cy == 0; }

std::size_t FullTableEntries(USHORT bitCount) { return bitCount <= 8 ? std::size_t{1} << bitCount : 0; }

// The information block handed to bitmap creation: the stored block with its
// header taken from the bitmap header, and room for the whole colour table.
// Entries that the stored block could not hold stay zero (black).
std::vector<BYTE> CompleteInfo(const std::vector<BYTE> &stored, const BITMAPINFOHEADER2 &head) {
  std::size_t full = ICON_INFO_HEAD + 4 * FullTableEntries(head.cBitCount);
  std::vector<BYTE> info(std::max({full, stored.size(), sizeof(BITMAPINFO2)}), 0);
  std::memcpy(info.data(), stored.data(), std::min(stored.size(), full));
  BITMAPINFO2 fix{};
  fix.cbFix = ICON_INFO_HEAD;
  fix.cPlanes = head.cPlanes;
  fix.cBitCount = head.cBitCount;
  std::memcpy(info.data(), &fix, ICON_INFO_HEAD);
  return info;
}

HBITMAP CreateFromRecord(HPS hps, BITMAPINFOHEADER2 head, std::vector<BYTE> &bits,
                         const std::vector<BYTE> &stored) {
  std::vector<BYTE> info = CompleteInfo(stored, head);
  head.cbFix = sizeof head;  // the record always holds the full header
  return GpiCreateBitmap(hps, &head, CBM_INIT, bits.data(), reinterpret_cast<PBITMAPINFO2>(info.data()));
}

// The bitmaps of a record's sections into IcoInfo; false, with none left
// behind, when one cannot be made.
bool MakeBitmaps(HWND hwnd, POINTERINFO &IcoInfo, const BITMAPINFOHEADER2 &PtrHead, const BITMAPINFOHEADER2 &ClrHead,
                 const std::vector<BYTE> &pPtrInfo, std::vector<BYTE> &pPtrBits, const std::vector<BYTE> &pClrInfo,
                 std::vector<BYTE> &pClrBits) {
  std::lock_guard lock(iconMutex);
  HPS hps = IconPS(WinQueryAnchorBlock(hwnd));
  IcoInfo.hbmPointer = CreateFromRecord(hps, PtrHead, pPtrBits, pPtrInfo);
  IcoInfo.hbmColor = NoColour(ClrHead) ? NULLHANDLE : CreateFromRecord(hps, ClrHead, pClrBits, pClrInfo);
  IcoInfo.hbmMiniPointer = NULLHANDLE;
  IcoInfo.hbmMiniColor = NULLHANDLE;
  if (IcoInfo.hbmPointer == NULLHANDLE || (IcoInfo.hbmColor == NULLHANDLE && !NoColour(ClrHead))) {
    if (IcoInfo.hbmPointer != NULLHANDLE) GpiDeleteBitmap(IcoInfo.hbmPointer);
    if (IcoInfo.hbmColor != NULLHANDLE) GpiDeleteBitmap(IcoInfo.hbmColor);
    return false;
  }
  return true;
}

// What WinCreatePointerIndirect would refuse of a record's headers: a mask that
// is not two halves, a colour bitmap of another size.
bool Pointable(const BITMAPINFOHEADER2 &ptr, const BITMAPINFOHEADER2 &clr) {
  return ptr.cy % 2 == 0 && (NoColour(clr) || (clr.cx == ptr.cx && clr.cy == ptr.cy / 2));
}

// The pointer of a whole icon record (the three headers, then the sections),
// when it is first drawn.
BOOL MakeFromRecord(HWND hwnd, const BYTE *pb, ULONG cb, PPOINTERINFO pptri) {
  POINTERINFO IcoInfo;
  BITMAPINFOHEADER2 PtrHead, ClrHead;
  if (cb < sizeof IcoInfo + sizeof PtrHead + sizeof ClrHead) return FALSE;
  std::memcpy(&IcoInfo, pb, sizeof IcoInfo);
  std::memcpy(&PtrHead, pb + sizeof IcoInfo, sizeof PtrHead);
  std::memcpy(&ClrHead, pb + sizeof IcoInfo + sizeof PtrHead, sizeof ClrHead);
  const IconSectionSizes ptr = IconSectionSizesOf(PtrHead);
  const IconSectionSizes clr = IconSectionSizesOf(ClrHead);
  std::size_t at = sizeof IcoInfo + sizeof PtrHead + sizeof ClrHead;
  auto section = [&](std::uint64_t n) {
    std::vector<BYTE> out;
    if (n <= cb - at) {
      out.assign(pb + at, pb + at + n);
      at += static_cast<std::size_t>(n);
    }
    return out;
  };
  std::vector<BYTE> pPtrInfo = section(ptr.info), pPtrBits = section(ptr.bits);
  std::vector<BYTE> pClrInfo = section(clr.info), pClrBits = section(clr.bits);
  if (at != cb) return FALSE;

  if (!MakeBitmaps(hwnd, IcoInfo, PtrHead, ClrHead, pPtrInfo, pPtrBits, pClrInfo, pClrBits)) return FALSE;
  *pptri = IcoInfo;
  return TRUE;
}

}  // namespace

HPOINTER ReadIconRecordLater(HWND hwnd, IconRecordSource &in, bool *complete) {
  *complete = false;
  POINTERINFO IcoInfo;
  BITMAPINFOHEADER2 PtrHead, ClrHead;
  if (!in.Read(&IcoInfo, sizeof IcoInfo) || !in.Read(&PtrHead, sizeof PtrHead) ||
      !in.Read(&ClrHead, sizeof ClrHead))
    return NULLHANDLE;
  const std::uint64_t length = IconRecordLength(PtrHead, ClrHead);
  const bool possible = length <= ICON_RECORD_MAX_BODY && Creatable(PtrHead) && PtrHead.cBitCount == 1 &&
                        (Creatable(ClrHead) || NoColour(ClrHead));
  if (!possible || !Pointable(PtrHead, ClrHead)) {
    *complete = Skip(in, length - ICON_RECORD_HEAD);
    return NULLHANDLE;
  }
  // The sections grow only as the source delivers them, as ReadIconRecord's do.
  std::vector<BYTE> body;
  if (!ReadSection(in, &body, length - ICON_RECORD_HEAD)) return NULLHANDLE;
  *complete = true;
  constexpr std::size_t head = sizeof IcoInfo + sizeof PtrHead + sizeof ClrHead;
  std::vector<BYTE> record(head + body.size());
  std::memcpy(record.data(), &IcoInfo, sizeof IcoInfo);
  std::memcpy(record.data() + sizeof IcoInfo, &PtrHead, sizeof PtrHead);
  std::memcpy(record.data() + sizeof IcoInfo + sizeof PtrHead, &ClrHead, sizeof ClrHead);
  if (!body.empty()) std::memcpy(record.data() + head, body.data(), body.size());
  return WinCreatePointerLater(hwnd, MakeFromRecord, record.data(), static_cast<ULONG>(record.size()));
}

HPOINTER ReadIconRecord(HWND hwnd, IconRecordSource &in, bool *complete) {
  *complete = false;
  POINTERINFO IcoInfo;
  BITMAPINFOHEADER2 PtrHead, ClrHead;
  if (!in.Read(&IcoInfo, sizeof IcoInfo) || !in.Read(&PtrHead, sizeof PtrHead) ||
      !in.Read(&ClrHead, sizeof ClrHead))
    return NULLHANDLE;

  IconSectionSizes ptr = IconSectionSizesOf(PtrHead);
  IconSectionSizes clr = IconSectionSizesOf(ClrHead);
  std::uint64_t length = IconRecordLength(PtrHead, ClrHead);
  bool possible = length <= ICON_RECORD_MAX_BODY && Creatable(PtrHead) && PtrHead.cBitCount == 1 &&
                  (Creatable(ClrHead) || NoColour(ClrHead));
  if (!possible) {
    // Refused without allocating; the stream goes on at the record's declared end.
    *complete = Skip(in, length - ICON_RECORD_HEAD);
    return NULLHANDLE;
  }

  std::vector<BYTE> pPtrInfo, pPtrBits, pClrInfo, pClrBits;
  if (!ReadSection(in, &pPtrInfo, ptr.info) || !ReadSection(in, &pPtrBits, ptr.bits) ||
      !ReadSection(in, &pClrInfo, clr.info) || !ReadSection(in, &pClrBits, clr.bits))
    return NULLHANDLE;
  *complete = true;

  if (!MakeBitmaps(hwnd, IcoInfo, PtrHead, ClrHead, pPtrInfo, pPtrBits, pClrInfo, pClrBits)) return NULLHANDLE;
  HPOINTER hptr = WinCreatePointerIndirect(hwnd, &IcoInfo);
  if (hptr == NULLHANDLE) {
    GpiDeleteBitmap(IcoInfo.hbmPointer);
    if (IcoInfo.hbmColor != NULLHANDLE) GpiDeleteBitmap(IcoInfo.hbmColor);
  }
  return hptr;
}

HPOINTER ReadIconRecord(HWND hwnd, std::FILE *fPtr, bool *complete) {
  StreamSource in(fPtr);
  return ReadIconRecord(hwnd, in, complete);
}

HPOINTER ReadIcon(HWND hwnd, std::FILE *fPtr) {
  bool complete;
  return ReadIconRecord(hwnd, fPtr, &complete);
}

namespace {

// One bitmap's section pair as it goes into a record.
struct BitmapSections {
  BITMAPINFOHEADER2 head;
  std::vector<BYTE> info;  // the stored length of the information block
  std::vector<BYTE> bits;
};

// Queries the bits of hbm in its own format; info gets the full colour table.
bool QueryBits(HPS hps, HBITMAP hbm, const BITMAPINFOHEADER2 &head, std::vector<BYTE> *info,
               std::vector<BYTE> *bits) {
  IconSectionSizes sizes = IconSectionSizesOf(head);
  if (sizes.bits > ICON_RECORD_MAX_BODY) return false;
  info->assign(std::max(ICON_INFO_HEAD + 4 * FullTableEntries(head.cBitCount), sizeof(BITMAPINFO2)), 0);
  bits->assign(static_cast<std::size_t>(sizes.bits), 0);
  auto *pbmi = reinterpret_cast<PBITMAPINFO2>(info->data());
  pbmi->cbFix = ICON_INFO_HEAD;
  pbmi->cPlanes = head.cPlanes;
  pbmi->cBitCount = head.cBitCount;
  GpiSetBitmap(hps, hbm);
  LONG lines = GpiQueryBitmapBits(hps, 0, static_cast<LONG>(head.cy), bits->data(), pbmi);
  GpiSetBitmap(hps, NULLHANDLE);
  return lines == static_cast<LONG>(head.cy);
}

std::size_t RowBytes(ULONG bitCount, ULONG cx) {
  return (static_cast<std::size_t>(bitCount) * cx + 31) / 32 * 4;
}

// The colour of every pel of a queried bitmap, row by row from the bottom.
std::vector<std::uint32_t> Pels(const BITMAPINFOHEADER2 &head, const std::vector<BYTE> &info,
                                const std::vector<BYTE> &bits) {
  std::vector<std::uint32_t> pels;
  pels.reserve(static_cast<std::size_t>(head.cx) * head.cy);
  const BYTE *table = info.data() + ICON_INFO_HEAD;
  std::size_t row = RowBytes(head.cBitCount, head.cx);
  for (ULONG y = 0; y < head.cy; ++y) {
    const BYTE *line = bits.data() + y * row;
    for (ULONG x = 0; x < head.cx; ++x) {
      if (head.cBitCount == 24) {
        const BYTE *p = line + 3 * x;
        pels.push_back((std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
        continue;
      }
      std::size_t index;
      if (head.cBitCount == 8)
        index = line[x];
      else if (head.cBitCount == 4)
        index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
      else
        index = (line[x / 8] >> (7 - x % 8)) & 1;
      const BYTE *e = table + 4 * index;
      pels.push_back((std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0]);
    }
  }
  return pels;
}

// Packs palette indexes into scan lines of bitCount bits per pel.
std::vector<BYTE> Pack(const std::vector<BYTE> &index, ULONG cx, ULONG cy, USHORT bitCount) {
  std::size_t row = RowBytes(bitCount, cx);
  std::vector<BYTE> bits(row * cy, 0);
  for (ULONG y = 0; y < cy; ++y)
    for (ULONG x = 0; x < cx; ++x) {
      BYTE v = index[static_cast<std::size_t>(y) * cx + x];
      BYTE *line = bits.data() + y * row;
      if (bitCount == 8)
        line[x] = v;
      else if (bitCount == 4)
        line[x / 2] |= static_cast<BYTE>(v << (x % 2 ? 0 : 4));
      else
        line[x / 8] |= static_cast<BYTE>(v << (7 - x % 8));
    }
  return bits;
}

// The number of colour-table entries that an information block of the stored
// size holds for bitCount bits per pel (205 of 256 at 8 bits).
std::size_t StoredEntries(USHORT bitCount) {
  std::uint64_t room = (68 + 3 * (std::uint64_t{1} << bitCount) - ICON_INFO_HEAD) / 4;
  return static_cast<std::size_t>(std::min<std::uint64_t>(room, FullTableEntries(bitCount)));
}

// Colour bitmaps go into records at 1, 4 or 8 bits per pel with a table that
// fits the stored block, so that every record stays small: a true-colour
// picture, or an 8-bit one using entries the block cannot hold, is reduced
// to a palette.
bool ColourSections(HPS hps, HBITMAP hbm, BitmapSections *out) {
  std::vector<BYTE> info, bits;
  if (!QueryBits(hps, hbm, out->head, &info, &bits)) return false;
  USHORT bitCount = out->head.cBitCount;
  bool fits = bitCount == 1 || bitCount == 4;
  if (bitCount == 8) {
    std::size_t limit = StoredEntries(8);
    std::size_t row = RowBytes(8, out->head.cx);
    fits = true;
    for (ULONG y = 0; y < out->head.cy && fits; ++y)
      for (ULONG x = 0; x < out->head.cx && fits; ++x) fits = bits[y * row + x] < limit;
  }
  if (!fits) {
    std::vector<std::uint32_t> pels = Pels(out->head, info, bits);
    IconPalette palette = ReducePalette(pels, StoredEntries(8));
    bitCount = palette.colours.size() <= 2 ? 1 : palette.colours.size() <= 16 ? 4 : 8;
    bits = Pack(palette.index, out->head.cx, out->head.cy, bitCount);
    info.assign(ICON_INFO_HEAD + 4 * FullTableEntries(bitCount), 0);
    if (!palette.colours.empty())
      std::memcpy(info.data() + ICON_INFO_HEAD, palette.colours.data(), 4 * palette.colours.size());
    out->head.cBitCount = bitCount;
    out->head.cbImage = static_cast<ULONG>(bits.size());
    out->head.cclrUsed = 0;
    out->head.cclrImportant = 0;
  }
  // The block's header as the bits query completes it, whichever way it was made.
  auto *pbmi = reinterpret_cast<PBITMAPINFO2>(info.data());
  pbmi->cbFix = ICON_INFO_HEAD;
  pbmi->cx = out->head.cx;
  pbmi->cy = out->head.cy;
  pbmi->cPlanes = out->head.cPlanes;
  pbmi->cBitCount = bitCount;
  IconSectionSizes sizes = IconSectionSizesOf(out->head);
  info.resize(static_cast<std::size_t>(sizes.info), 0);
  out->info = std::move(info);
  out->bits = std::move(bits);
  return true;
}

bool MaskSections(HPS hps, HBITMAP hbm, BitmapSections *out) {
  std::vector<BYTE> info;
  if (!QueryBits(hps, hbm, out->head, &info, &out->bits)) return false;
  info.resize(static_cast<std::size_t>(IconSectionSizesOf(out->head).info), 0);
  out->info = std::move(info);
  return true;
}

bool Write(std::FILE *fPtr, const void *data, std::size_t n) {
  return n == 0 || std::fwrite(data, 1, n, fPtr) == n;
}

}  // namespace

// Returns 1 when the whole record was written, 0 when the pointer cannot be
// queried or a write fails.
ULONG WriteIcon(HPOINTER hIco, std::FILE *fPtr) {
  POINTERINFO IcoInfo{};
  if (!WinQueryPointerInfo(hIco, &IcoInfo)) return 0;
  BitmapSections ptr{}, clr{};
  ptr.head.cbFix = sizeof ptr.head;
  clr.head.cbFix = sizeof clr.head;
  if (!GpiQueryBitmapInfoHeader(IcoInfo.hbmPointer, &ptr.head) || ptr.head.cBitCount != 1) return 0;
  if (IcoInfo.hbmColor != NULLHANDLE && !GpiQueryBitmapInfoHeader(IcoInfo.hbmColor, &clr.head)) return 0;
  {
    std::lock_guard lock(iconMutex);
    HPS hps = IconPS(WinInitialize(0));
    if (IcoInfo.hbmColor != NULLHANDLE && !ColourSections(hps, IcoInfo.hbmColor, &clr)) return 0;
    if (!MaskSections(hps, IcoInfo.hbmPointer, &ptr)) return 0;
  }
  if (IcoInfo.hbmColor == NULLHANDLE)
    clr.info.assign(static_cast<std::size_t>(IconSectionSizesOf(clr.head).info), 0);
  return Write(fPtr, &IcoInfo, sizeof IcoInfo) && Write(fPtr, &ptr.head, sizeof ptr.head) &&
                 Write(fPtr, &clr.head, sizeof clr.head) && Write(fPtr, ptr.info.data(), ptr.info.size()) &&
                 Write(fPtr, ptr.bits.data(), ptr.bits.size()) &&
                 Write(fPtr, clr.info.data(), clr.info.size()) &&
                 Write(fPtr, clr.bits.data(), clr.bits.size())
             ? 1
             : 0;
}
