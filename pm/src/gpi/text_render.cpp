#include "gpi/text_render.h"

#include "base/region.h"

#include <algorithm>
#include <cstdint>

namespace pm {

namespace {

// A presentation-space rectangle on the surface, saturating far out.
RECTL ToSurface(const TextTarget &target, const RECTL &r) { return RectOffset(r, target.origin.x, target.origin.y); }

// Calls paint once for each visible surface rectangle within area.
template <typename Paint>
void ForEachVisible(const TextTarget &target, const RECTL &area, const RECTL *bound, Paint paint) {
  if (!target.surface || target.clipAll) return;
  RECTL within = RectIntersection(area, RECTL{0, 0, target.surface->Width(), target.surface->Height()});
  if (bound) within = RectIntersection(within, ToSurface(target, *bound));
  if (RectIsEmpty(within)) return;
  if (target.clip.empty()) {
    paint(within);
    return;
  }
  for (const RECTL &clip : target.clip) {
    RECTL part = RectIntersection(within, clip);
    if (!RectIsEmpty(part)) paint(part);
  }
}

Pel Blend(Pel under, Pel over, unsigned coverage) {
  auto channel = [&](int shift) {
    unsigned u = (under >> shift) & 0xFF;
    unsigned o = (over >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value. Under 100, over 200 and coverage 127 give 38200 /
    // 255, about 149.8, which becomes 150 instead of 149.
    return ((o * coverage + u * (255 - coverage) + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

void FillTextRect(const TextTarget &target, const RECTL &rect, Pel colour, const RECTL *bound) {
  ForEachVisible(target, ToSurface(target, rect), bound, [&](const RECTL &part) {
    for (LONG y = part.yBottom; y < part.yTop; ++y) {
      std::fill(target.surface->Row(y) + part.xLeft, target.surface->Row(y) + part.xRight, colour);
    }
  });
}

RECTL InkBoxOf(const TextRun &run, POINTL pen) {
  RECTL box{0, 0, 0, 0};
  // The first glyph with coverage replaces the zero box; merging with it would stretch the result
  // to (0, 0).
  bool any = false;
  for (const PlacedGlyph &placed : run.glyphs) {
    const Glyph &glyph = *placed.glyph;
    if (glyph.coverage.empty()) continue;
    auto clamp = [](std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30)); };
    std::int64_t left = std::int64_t{pen.x} + placed.x + glyph.left;
    std::int64_t top = std::int64_t{pen.y} + glyph.top;
    RECTL g{clamp(left), clamp(top - glyph.height), clamp(left + glyph.width), clamp(top)};
    box = any ? RECTL{std::min(box.xLeft, g.xLeft), std::min(box.yBottom, g.yBottom), std::max(box.xRight, g.xRight),
                      std::max(box.yTop, g.yTop)}
              : g;
    any = true;
  }
  return box;
}

std::vector<RECTL> VisibleRects(const TextTarget &target, const RECTL &area, const RECTL *bound) {
  std::vector<RECTL> rects;
  ForEachVisible(target, ToSurface(target, area), bound, [&](const RECTL &part) { rects.push_back(part); });
  return rects;
}

void DrawTextRun(const TextTarget &target, const TextRun &run, POINTL pen, Pel colour, const RECTL *bound) {
  for (const PlacedGlyph &placed : run.glyphs) {
    const Glyph &glyph = *placed.glyph;
    if (glyph.coverage.empty()) continue;
    // The glyph's box in presentation-space coordinates; rows are stored top first.
    std::int64_t left = std::int64_t{pen.x} + placed.x + glyph.left;
    std::int64_t top = std::int64_t{pen.y} + glyph.top;
    // Skipping glyphs this far out keeps the casts below within LONG.
    if (left < -(1 << 30) || left > (1 << 30) || top < -(1 << 30) || top > (1 << 30)) continue;
    RECTL box{static_cast<LONG>(left), static_cast<LONG>(top - glyph.height), static_cast<LONG>(left + glyph.width),
              static_cast<LONG>(top)};
    // Kept uncut, because rows and columns of the coverage are counted from the glyph's full box
    // even when only part is visible.
    RECTL onSurface = ToSurface(target, box);
    ForEachVisible(target, onSurface, bound, [&](const RECTL &part) {
      for (LONG y = part.yBottom; y < part.yTop; ++y) {
        // Surface rows count upwards and coverage rows downwards: with yTop 10, y = 9 reads row 0
        // and y = 8 reads row 1.
        const std::uint8_t *row = glyph.coverage.data() + static_cast<std::size_t>(onSurface.yTop - 1 - y) * glyph.width;
        Pel *out = target.surface->Row(y);
        for (LONG x = part.xLeft; x < part.xRight; ++x) {
          unsigned coverage = row[x - onSurface.xLeft];
          // Full coverage stores the colour unchanged, whereas Blend leaves the top byte zero.
          if (coverage == 255) {
            out[x] = colour;
          } else if (coverage != 0) {
            out[x] = Blend(out[x], colour, coverage);
          }
        }
      }
    });
  }
}

}  // namespace pm
