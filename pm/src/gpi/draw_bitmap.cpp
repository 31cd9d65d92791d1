// Copying bitmaps onto a presentation space.
#include "gpi/bitmap.h"
#include "gpi/draw_context.h"

#include <pm/gpi.h>

#include <algorithm>

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl) {
  pm::PresSpace *ps = pm::FindPresSpace(hpsDst);
  pm::Bitmap *b = pm::FindBitmap(hbm);
  if (!ps || !b || !pptlDst) return FALSE;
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
  if (src.xLeft >= src.xRight || src.yBottom >= src.yTop) return TRUE;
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
  if (dst.xLeft >= dst.xRight || dst.yBottom >= dst.yTop) return TRUE;

  // 1-bit bitmaps take the two colours; a bitmap drawn onto itself is read from a copy.
  const pm::Surface *from = &b->pels;
  pm::Surface converted;
  if (b->BitCount() == 1) {
    converted.Resize(b->Width(), b->Height());
    for (LONG y = 0; y < b->Height(); ++y)
      for (LONG x = 0; x < b->Width(); ++x) converted.At(x, y) = pm::BitmapIndexAt(*b, x, y) ? *fore : *back;
    from = &converted;
  }
  pm::DrawContext dc(*ps, 0, FM_OVERPAINT);
  pm::Raster &r = dc.raster();
  if (from == &b->pels && r.surface() == &b->pels) {
    converted = b->pels;
    from = &converted;
  }
  std::int64_t dstCx = std::int64_t{dst.xRight} - dst.xLeft, dstCy = std::int64_t{dst.yTop} - dst.yBottom;
  bool halftone = (fl & DBM_HALFTONE) != 0, invert = (fl & DBM_INVERT) != 0;
  std::int64_t lo = dst.yBottom, hi = std::int64_t{dst.yTop} - 1;
  if (!r.VisibleRows(lo, hi)) return TRUE;
  const LONG originX = dc.target().origin.x;
  for (std::int64_t y = lo; y <= hi; ++y) {
    LONG sy = src.yBottom + static_cast<LONG>((y - dst.yBottom) * srcCy / dstCy);
    const pm::Pel *srcRow = from->Row(sy);
    r.ForEachVisible(static_cast<LONG>(y), dst.xLeft, dst.xRight - 1, [&](LONG surfY, LONG sx0, LONG sx1) {
      pm::Pel *row = r.surface()->Row(surfY);
      for (LONG surfX = sx0; surfX <= sx1; ++surfX) {
        std::int64_t x = std::int64_t{surfX} - originX;
        if (halftone && ((x + y) & 1)) continue;
        pm::Pel pel = srcRow[src.xLeft + (x - dst.xLeft) * srcCx / dstCx];
        row[surfX] = invert ? pel ^ 0xFFFFFF : pel;
      }
      r.Touched(surfY, sx0, sx1);
    });
  }
  return TRUE;
}
