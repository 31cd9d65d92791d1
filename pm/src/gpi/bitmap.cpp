/*
 * Creates, selects, reads back and deletes bitmaps held in a handle table. Each record carries two
 * copies of the image, encoded scan lines and pels, and RefreshBits re-encodes the lines when
 * bitsStale says that drawing has changed the pels, so code that reads the bits calls it first.
 * Selection ties one bitmap to one presentation space through Bitmap::selectedIn and
 * PresSpace::bitmap, which change together under GraphicsLinkMutex().
 */
#include "gpi/bitmap.h"

#include "base/handle_table.h"
#include "gpi/bitmap_format.h"
#include "gpi/device_context.h"
#include "gpi/ps.h"

#include <pm/gpi.h>

#include <cstring>
#include <memory>
#include <optional>

namespace pm {

namespace {

using BitmapTable = HandleTable<Bitmap, HandleKind::Bitmap>;

BitmapTable &Table() {
  static BitmapTable table;
  return table;
}

// The optional is dereferenced unchecked because GpiCreateBitmap admits a header only after
// BitmapFormatValid has bounded its size.
std::size_t RowBytesOf(const Bitmap &b) { return *ScanLineBytes(b.BitCount(), b.header.cx); }

// Fills a new bitmap from initial bits in the format of info. Bits in the
// bitmap's own format are kept byte for byte; others go through pels.
bool InitialiseBits(Bitmap &b, const BYTE *init, const PBITMAPINFO2 info) {
  std::optional<BITMAPINFOHEADER2> given = ReadBitmapHeader(info);
  if (!given) return false;
  // The size always comes from the bitmap, so init must hold cy full scan lines of cx pels in the
  // given bit count, whatever size info states.
  given->cx = b.header.cx;
  given->cy = b.header.cy;
  if (!BitmapFormatValid(*given)) return false;
  std::size_t bytes = *ScanLinesBytes(given->cBitCount, given->cx, given->cy);
  std::span<const BYTE> source(init, bytes);
  std::vector<RGB2> table = ReadColorTable(info, *given);
  if (given->cBitCount == b.BitCount()) {
    b.bits.assign(source.begin(), source.end());
    b.palette = std::move(table);
    DecodeDibRows(b.bits, b.BitCount(), b.palette, b.pels);
    return true;
  }
  // With differing bit counts the pels keep the source colours, while the bits get the nearest
  // entries of the standard table. A 24-bit bitmap has no table, as its bits hold the colours
  // themselves.
  DecodeDibRows(source, given->cBitCount, table, b.pels);
  b.palette = b.BitCount() == 24 ? std::vector<RGB2>{} : StandardColorTable(b.BitCount());
  b.bits = EncodeDibRows(b.pels, b.BitCount(), b.palette, 0, b.Height());
  return true;
}

}  // namespace

Bitmap *FindBitmap(HBITMAP hbm) { return Table().Find(hbm); }

void RefreshBits(Bitmap &b) {
  if (!b.bitsStale) return;
  b.bits = EncodeDibRows(b.pels, b.BitCount(), b.palette, 0, b.Height());
  b.bitsStale = false;
}

// After drawing, the first call encodes the whole bitmap again; later calls read the bits directly
// until the next drawing. At 24 bits the result is the colour, not an index.
ULONG BitmapIndexAt(Bitmap &b, LONG x, LONG y) {
  RefreshBits(b);
  return DibPelValue(b.bits.data() + static_cast<std::size_t>(y) * RowBytesOf(b), b.BitCount(), x);
}

}  // namespace pm

HBITMAP GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions, PBYTE pbInitData,
                        PBITMAPINFO2 pbmiInfoTable) {
  if (!pm::FindPresSpace(hps)) return NULLHANDLE;
  std::optional<BITMAPINFOHEADER2> header = pm::ReadBitmapHeader(pbmpNew);
  if (!header || !pm::BitmapFormatValid(*header)) return NULLHANDLE;
  if ((flOptions & CBM_INIT) && (!pbInitData || !pbmiInfoTable)) return NULLHANDLE;

  auto b = std::make_unique<pm::Bitmap>();
  b->header = *header;
  b->pels.Resize(static_cast<LONG>(header->cx), static_cast<LONG>(header->cy), 0);
  if (flOptions & CBM_INIT) {
    if (!pm::InitialiseBits(*b, pbInitData, pbmiInfoTable)) return NULLHANDLE;
  } else {
    b->palette = b->BitCount() == 24 ? std::vector<RGB2>{} : pm::StandardColorTable(b->BitCount());
    b->bits.assign(*pm::ScanLinesBytes(b->BitCount(), header->cx, header->cy), 0);
  }
  return pm::Table().Add(std::move(b));
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
  // Declared outside the locked block so that the record is destroyed after the mutex is released.
  std::unique_ptr<pm::Bitmap> gone;
  {
    std::lock_guard lock(pm::GraphicsLinkMutex());
    pm::Bitmap *b = pm::FindBitmap(hbm);
    if (!b || b->selectedIn != NULLHANDLE) return FALSE;
    gone = pm::Table().Remove(hbm);
  }
  return gone ? TRUE : FALSE;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) {
  std::lock_guard lock(pm::GraphicsLinkMutex());
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || ps->kind != pm::PsKind::Memory || ps->hdc == NULLHANDLE) return HBM_ERROR;
  pm::DeviceContext *dc = pm::FindDeviceContext(ps->hdc);
  if (!dc || dc->kind != pm::DeviceKind::Memory) return HBM_ERROR;
  HBITMAP previous = ps->bitmap;
  // Selecting the current bitmap again must end here: its selectedIn is already set, so the test
  // below would refuse it.
  if (hbm == previous) return previous;
  pm::Bitmap *next = nullptr;
  if (hbm != NULLHANDLE) {
    next = pm::FindBitmap(hbm);
    if (!next || next->selectedIn != NULLHANDLE) return HBM_ERROR;
  }
  // All checks are done by now, so HBM_ERROR leaves the old selection as it was. A null hbm just
  // deselects.
  if (pm::Bitmap *old = pm::FindBitmap(previous)) old->selectedIn = NULLHANDLE;
  if (next) next->selectedIn = hps;
  ps->bitmap = hbm;
  return previous;
}

LONG GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScanCount, PBYTE pbBuffer, PBITMAPINFO2 pbmiInfoTable) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || lScanStart < 0 || lScanCount < 0) return GPI_ALTERROR;
  pm::Bitmap *b = pm::FindBitmap(ps->bitmap);
  if (!b) return GPI_ALTERROR;
  std::optional<BITMAPINFOHEADER2> asked = pm::ReadBitmapHeader(pbmiInfoTable);
  if (!asked) return GPI_ALTERROR;
  asked->cx = b->header.cx;
  asked->cy = b->header.cy;
  if (!pm::BitmapFormatValid(*asked)) return GPI_ALTERROR;

  pm::RefreshBits(*b);
  bool same = asked->cBitCount == b->BitCount();
  std::vector<RGB2> table = same ? b->palette : pm::StandardColorTable(asked->cBitCount);
  // Size and colour table are written even when no bits are copied, so pbmiInfoTable needs room
  // for the full table of the requested bit count.
  pm::WriteBitmapSize(pbmiInfoTable, b->header.cx, b->header.cy);
  pm::WriteColorTable(pbmiInfoTable, table);

  LONG height = b->Height();
  // The range is cut to the bitmap without adding start and count, which could overflow. With
  // height 10, start 8 and count 5 give 2 lines; start 12 gives none.
  LONG first = lScanStart < height ? lScanStart : height;
  LONG count = lScanCount < height - first ? lScanCount : height - first;
  if (!pbBuffer || count == 0) return count;
  std::size_t row = *pm::ScanLineBytes(asked->cBitCount, asked->cx);
  if (same) {
    std::memcpy(pbBuffer, b->bits.data() + static_cast<std::size_t>(first) * row,
                static_cast<std::size_t>(count) * row);
  } else {
    std::vector<BYTE> bits = pm::EncodeDibRows(b->pels, asked->cBitCount, table, first, count);
    std::memcpy(pbBuffer, bits.data(), bits.size());
  }
  return count;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData) {
  pm::Bitmap *b = pm::FindBitmap(hbm);
  if (!b || !pbmpData) return FALSE;
  return pm::WriteBitmapHeader(b->header, pbmpData) ? TRUE : FALSE;
}
