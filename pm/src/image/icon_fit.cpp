#include "image/icon_fit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pm {

namespace {

LONG Extent(const IconImage &image) { return std::max(image.cx, image.cy); }

// The whole factor, up to enlarge, by which a picture of this extent is
// enlarged on a canvas of size pels.
LONG EnlargeFactor(LONG extent, LONG size, LONG enlarge) {
  return extent > 0 ? std::clamp<LONG>(size / extent, 1, std::max<LONG>(enlarge, 1)) : 1;
}

// True when a is a better choice than b for the size.
bool Better(const IconImage &a, const IconImage &b, LONG size, LONG enlarge) {
  const LONG ea = Extent(a), eb = Extent(b);
  auto rank = [size](LONG e) { return e == size ? 0 : e > size ? 1 : 2; };
  if (rank(ea) != rank(eb)) return rank(ea) < rank(eb);
  if (ea > size && ea != eb) return ea < eb;
  if (ea < size) {
    const LONG shownA = ea * EnlargeFactor(ea, size, enlarge), shownB = eb * EnlargeFactor(eb, size, enlarge);
    if (shownA != shownB) return shownA > shownB;
    if (ea != eb) return ea > eb;
  }
  return a.bitCount > b.bitCount;
}

// The source pels that one destination pel covers along one axis, with the
// length of the overlap in units where a source pel is `to` long and a
// destination pel `from` long.
struct Span {
  LONG first;
  std::vector<std::uint32_t> weights;
};

// Works in units that make both pel lengths whole. From 3 pels to 2, the first span starts at 0
// with weights 2 and 1, the second at 1 with weights 1 and 2; each span's weights add up to
// `from`.
std::vector<Span> AxisSpans(LONG from, LONG to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  for (LONG d = 0; d < to; ++d) {
    const std::int64_t start = std::int64_t{d} * from, end = std::int64_t{d + 1} * from;
    Span &s = spans[static_cast<std::size_t>(d)];
    s.first = static_cast<LONG>(start / to);
    for (std::int64_t i = s.first; i * to < end; ++i) {
      const std::int64_t lo = std::max(start, i * to), hi = std::min(end, (i + 1) * to);
      s.weights.push_back(static_cast<std::uint32_t>(hi - lo));
    }
  }
  return spans;
}

// Without an alpha plane a set AND bit means fully clear, so hidden and inverted pels lend no
// colour to an average.
BYTE Opacity(const IconImage &image, std::size_t i) {
  if (!image.alpha.empty()) return image.alpha[i];
  return image.andMask[i] ? 0 : 255;
}

}  // namespace

const IconImage *ChooseIconMember(std::span<const IconImage> members, LONG size, LONG enlarge) {
  const IconImage *best = nullptr;
  for (const IconImage &m : members)
    if (best == nullptr || Better(m, *best, size, enlarge)) best = &m;
  return best;
}

IconImage ScaleDown(const IconImage &image, LONG cx, LONG cy) {
  IconImage out = BlankImage(cx, cy, image.bitCount);
  out.alpha.assign(out.pels.size(), 0);
  out.fPointer = image.fPointer;
  out.xHotspot = static_cast<LONG>(std::int64_t{image.xHotspot} * cx / image.cx);
  out.yHotspot = static_cast<LONG>(std::int64_t{image.yHotspot} * cy / image.cy);
  out.cxDisplay = image.cxDisplay;
  out.cyDisplay = image.cyDisplay;

  const auto xs = AxisSpans(image.cx, cx), ys = AxisSpans(image.cy, cy);
  // The weights over one destination pel add up to this, so it is the divisor for averages.
  const std::uint64_t area = std::uint64_t(image.cx) * std::uint64_t(image.cy);
  for (LONG dy = 0; dy < cy; ++dy) {
    const Span &sy = ys[static_cast<std::size_t>(dy)];
    for (LONG dx = 0; dx < cx; ++dx) {
      const Span &sx = xs[static_cast<std::size_t>(dx)];
      std::uint64_t sumA = 0, sumR = 0, sumG = 0, sumB = 0, sumInverted = 0;
      for (std::size_t j = 0; j < sy.weights.size(); ++j) {
        for (std::size_t k = 0; k < sx.weights.size(); ++k) {
          const std::uint64_t w = std::uint64_t{sy.weights[j]} * sx.weights[k];
          const std::size_t i = image.Index(sx.first + static_cast<LONG>(k), sy.first + static_cast<LONG>(j));
          const std::uint64_t wa = w * Opacity(image, i);
          const Pel p = image.pels[i];
          sumA += wa;
          sumR += wa * ((p >> 16) & 0xFF);
          sumG += wa * ((p >> 8) & 0xFF);
          sumB += wa * (p & 0xFF);
          if (image.andMask[i] && image.xorMask[i]) sumInverted += w;
        }
      }
      const std::size_t o = out.Index(dx, dy);
      const auto alpha = static_cast<BYTE>((sumA + area / 2) / area);
      out.alpha[o] = alpha;
      // Colours are divided by summed opacity, not area, so clear pels don't darken an edge; a
      // fully clear pel keeps 0 and avoids dividing by zero.
      if (sumA != 0)
        out.pels[o] = MakePel(static_cast<BYTE>((sumR + sumA / 2) / sumA), static_cast<BYTE>((sumG + sumA / 2) / sumA),
                              static_cast<BYTE>((sumB + sumA / 2) / sumA));
      out.andMask[o] = alpha < 128 ? 1 : 0;
      // A hidden pel inverts the screen only when inverted source pels cover at least half of it.
      out.xorMask[o] = out.andMask[o] && sumInverted * 2 >= area ? 1 : 0;
    }
  }
  return out;
}

IconImage Enlarge(const IconImage &image, LONG factor) {
  IconImage out = BlankImage(image.cx * factor, image.cy * factor, image.bitCount);
  const bool withAlpha = !image.alpha.empty();
  if (withAlpha) out.alpha.assign(out.pels.size(), 0);
  out.fPointer = image.fPointer;
  out.xHotspot = image.xHotspot * factor + factor / 2;
  out.yHotspot = image.yHotspot * factor + factor / 2;
  out.cxDisplay = image.cxDisplay;
  out.cyDisplay = image.cyDisplay;
  for (LONG y = 0; y < out.cy; ++y) {
    for (LONG x = 0; x < out.cx; ++x) {
      const std::size_t from = image.Index(x / factor, y / factor), to = out.Index(x, y);
      out.pels[to] = image.pels[from];
      out.andMask[to] = image.andMask[from];
      out.xorMask[to] = image.xorMask[from];
      if (withAlpha) out.alpha[to] = image.alpha[from];
    }
  }
  return out;
}

IconImage FitIcon(const IconImage &image, LONG size, LONG enlarge) {
  if (image.cx == size && image.cy == size) return image;
  const LONG extent = Extent(image);
  const IconImage *picture = &image;
  IconImage scaled;
  const LONG factor = EnlargeFactor(extent, size, enlarge);
  if (factor > 1) {
    scaled = Enlarge(image, factor);
    picture = &scaled;
    if (scaled.cx == size && scaled.cy == size) return scaled;
  } else if (extent > size) {
    const LONG cx = std::max<LONG>(1, static_cast<LONG>((std::int64_t{image.cx} * size + extent / 2) / extent));
    const LONG cy = std::max<LONG>(1, static_cast<LONG>((std::int64_t{image.cy} * size + extent / 2) / extent));
    scaled = ScaleDown(image, cx, cy);
    picture = &scaled;
    if (cx == size && cy == size) return scaled;
  }

  IconImage out = BlankImage(size, size, picture->bitCount);
  const bool withAlpha = !picture->alpha.empty();
  if (withAlpha) out.alpha.assign(out.pels.size(), 0);
  const LONG left = (size - picture->cx) / 2, bottom = (size - picture->cy) / 2;
  out.fPointer = picture->fPointer;
  out.xHotspot = picture->xHotspot + left;
  out.yHotspot = picture->yHotspot + bottom;
  out.cxDisplay = picture->cxDisplay;
  out.cyDisplay = picture->cyDisplay;
  for (LONG y = 0; y < picture->cy; ++y) {
    for (LONG x = 0; x < picture->cx; ++x) {
      const std::size_t from = picture->Index(x, y), to = out.Index(x + left, y + bottom);
      out.pels[to] = picture->pels[from];
      out.andMask[to] = picture->andMask[from];
      out.xorMask[to] = picture->xorMask[from];
      if (withAlpha) out.alpha[to] = picture->alpha[from];
    }
  }
  return out;
}

}  // namespace pm
