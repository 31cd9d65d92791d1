// Copying bitmaps onto a presentation space.
#include "base/region.h"
#include "gpi/bitmap.h"
#include "gpi/bitmap_format.h"
#include "gpi/draw_context.h"

#include <pm/gpi.h>

#include <algorithm>
#include <vector>

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl) {
  pm::PresSpace *ps = pm::FindPresSpace(hpsDst);
  pm::Bitmap *b = pm::FindBitmap(hbm);
  if (!ps || !b || !pptlDst) return FALSE;
  if (ps->record) ps->record->picture = true;
  if (fl & DBM_IMAGEATTRS) {
    clrFore = ps->attrs.color;
    clrBack = ps->attrs.backColor;
  }
  std::optional<pm::Pel> fore = pm::ResolveColor(ps->attrs, clrFore, pm::ColorRole::Foreground);
  std::optional<pm::Pel> back = pm::ResolveColor(ps->attrs, clrBack, pm::ColorRole::Background);
  if (!fore || !back) return FALSE;

  RECTL src{0, 0, b->Width(), b->Height()};
  if (pwrcSrc) {
    src.xLeft = std::clamp(pwrcSrc->xLeft, 0, b->Width());
    src.yBottom = std::clamp(pwrcSrc->yBottom, 0, b->Height());
    src.xRight = std::clamp(pwrcSrc->xRight, 0, b->Width());
    src.yTop = std::clamp(pwrcSrc->yTop, 0, b->Height());
  }
  if (pm::RectIsEmpty(src)) return TRUE;
  LONG srcCx = src.xRight - src.xLeft, srcCy = src.yTop - src.yBottom;

  RECTL dst;
  if (fl & DBM_STRETCH) {
    dst = *reinterpret_cast<const RECTL *>(pptlDst);
  } else {
    // A source rectangle cut at the bitmap's edges keeps its offset from where the caller asked.
    std::int64_t left = std::int64_t{pptlDst->x} + (pwrcSrc ? std::int64_t{src.xLeft} - pwrcSrc->xLeft : 0);
    std::int64_t bottom = std::int64_t{pptlDst->y} + (pwrcSrc ? std::int64_t{src.yBottom} - pwrcSrc->yBottom : 0);
    if (!pm::Reachable(left) || !pm::Reachable(bottom)) return TRUE;
    dst = RECTL{static_cast<LONG>(left), static_cast<LONG>(bottom), static_cast<LONG>(left + srcCx),
                static_cast<LONG>(bottom + srcCy)};
  }
  if (pm::RectIsEmpty(dst)) return TRUE;

  // 1-bit bitmaps take the two colours, so their source rectangle is made
  // into pels first; so is the source of a bitmap drawn onto itself, so that
  // it reads what the bitmap held before.
  pm::Surface pels;
  auto takeSource = [&] {
    pels.Resize(srcCx, srcCy);
    std::size_t rowBytes = *pm::ScanLineBytes(1, b->header.cx);
    for (LONG y = 0; y < srcCy; ++y) {
      pm::Pel *out = pels.Row(y);
      if (b->BitCount() != 1) {
        std::copy_n(b->pels.Row(src.yBottom + y) + src.xLeft, srcCx, out);
        continue;
      }
      const BYTE *line = b->bits.data() + static_cast<std::size_t>(src.yBottom + y) * rowBytes;
      const pm::Pel colours[2] = {*back, *fore};
      for (LONG x = 0; x < srcCx; ++x) {
        LONG bit = src.xLeft + x;
        out[x] = colours[(line[bit >> 3] >> (7 - (bit & 7))) & 1];
      }
    }
  };
  if (b->BitCount() == 1) {
    pm::RefreshBits(*b);
    takeSource();
  }
  pm::DrawContext dc(*ps, 0, FM_OVERPAINT);
  pm::Raster &r = dc.raster();
  if (pels.Width() == 0 && r.surface() == &b->pels) takeSource();
  auto sourceRow = [&](LONG y) -> const pm::Pel * {
    return pels.Width() ? pels.Row(y) : b->pels.Row(src.yBottom + y) + src.xLeft;
  };
  std::int64_t rowLo = dst.yBottom, rowHi = std::int64_t{dst.yTop} - 1;
  std::int64_t colLo = dst.xLeft, colHi = std::int64_t{dst.xRight} - 1;
  if (!r.VisibleRows(rowLo, rowHi) || !r.VisibleColumns(colLo, colHi)) return TRUE;
  std::int64_t dstCx = std::int64_t{dst.xRight} - dst.xLeft, dstCy = std::int64_t{dst.yTop} - dst.yBottom;
  // The source column of each visible destination column.
  std::vector<LONG> sourceX(static_cast<std::size_t>(colHi - colLo + 1));
  for (std::size_t i = 0; i < sourceX.size(); ++i)
    sourceX[i] = static_cast<LONG>((colLo + static_cast<std::int64_t>(i) - dst.xLeft) * srcCx / dstCx);
  bool halftone = (fl & DBM_HALFTONE) != 0, invert = (fl & DBM_INVERT) != 0;
  const bool plain = !halftone && !invert && dstCx == srcCx;
  const LONG originX = dc.target().origin.x;
  for (std::int64_t y = rowLo; y <= rowHi; ++y) {
    const pm::Pel *srcRow = sourceRow(static_cast<LONG>((y - dst.yBottom) * srcCy / dstCy));
    r.ForEachVisible(static_cast<LONG>(y), static_cast<LONG>(colLo), static_cast<LONG>(colHi),
                     [&](LONG surfY, LONG sx0, LONG sx1) {
                       pm::Pel *row = r.surface()->Row(surfY);
                       if (plain) {
                         std::int64_t first = std::int64_t{sx0} - originX - dst.xLeft;
                         std::copy_n(srcRow + first, sx1 - sx0 + 1, row + sx0);
                         r.Touched(surfY, sx0, sx1);
                         return;
                       }
                       for (LONG surfX = sx0; surfX <= sx1; ++surfX) {
                         std::int64_t x = std::int64_t{surfX} - originX;
                         if (halftone && ((x + y) & 1)) continue;
                         pm::Pel pel = srcRow[sourceX[static_cast<std::size_t>(x - colLo)]];
                         row[surfX] = invert ? pel ^ 0xFFFFFF : pel;
                       }
                       r.Touched(surfY, sx0, sx1);
                     });
  }
  return TRUE;
}
