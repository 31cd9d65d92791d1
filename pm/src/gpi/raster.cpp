#include "gpi/raster.h"

#include <pm/gpi.h>

#include <cstdlib>
#include <cstring>

namespace pm {

namespace {

// Sets n pels to colour. Long runs grow by copying what is already filled, so
// that they go at the speed of memcpy rather than one store at a time.
void FillPels(Pel *pels, std::size_t n, Pel colour) {
  constexpr std::size_t kSeed = 16;
  std::size_t done = std::min(n, kSeed);
  for (std::size_t i = 0; i < done; ++i) pels[i] = colour;
  while (done < n) {
    std::size_t step = std::min(done, n - done);
    std::memcpy(pels + done, pels, step * sizeof(Pel));
    done += step;
  }
}

}  // namespace

Raster::Raster(const DrawTarget &target, Pel colour, LONG mix) : target_(target), colour_(colour), mix_(mix) {}

Raster::Raster(const DrawTarget &target, Pel colour, LONG mix, const std::function<void(const RECTL &)> &damaged)
    : target_(target), colour_(colour), mix_(mix), damaged_(damaged ? &damaged : nullptr) {}

Raster::~Raster() {
  if (any_ && damaged_) (*damaged_)(changed_);
}

void Raster::Touched(LONG sy, LONG sx0, LONG sx1) {
  if (!any_) {
    changed_ = RECTL{sx0, sy, sx1 + 1, sy + 1};
    any_ = true;
    return;
  }
  changed_.xLeft = std::min(changed_.xLeft, sx0);
  changed_.xRight = std::max(changed_.xRight, sx1 + 1);
  changed_.yBottom = std::min(changed_.yBottom, sy);
  changed_.yTop = std::max(changed_.yTop, sy + 1);
}

void Raster::Put(Pel &dst) const {
  switch (mix_) {
    case FM_OR:
      dst |= colour_;
      break;
    case FM_XOR:
      dst ^= colour_;
      break;
    case FM_AND:
      dst &= colour_;
      break;
    case FM_INVERT:
      dst ^= 0xFFFFFF;
      break;
    case FM_LEAVEALONE:
      break;
    default:
      dst = colour_;
      break;
  }
}

void Raster::Span(LONG y, LONG x0, LONG x1) {
  if (mix_ == FM_LEAVEALONE) return;
  ForEachVisible(y, x0, x1, [this](LONG sy, LONG sx0, LONG sx1) {
    Pel *row = target_.surface->Row(sy);
    if (mix_ == FM_DEFAULT || mix_ == FM_OVERPAINT)
      FillPels(row + sx0, static_cast<std::size_t>(sx1 - sx0 + 1), colour_);
    else
      for (LONG x = sx0; x <= sx1; ++x) Put(row[x]);
    Touched(sy, sx0, sx1);
  });
}

void Raster::Plot(LONG x, LONG y) { Span(y, x, x); }

namespace {

bool Narrow(std::int64_t &lo, std::int64_t &hi, LONG origin, LONG size) {
  lo = std::max<std::int64_t>(lo, -std::int64_t{origin});
  hi = std::min<std::int64_t>(hi, std::int64_t{size} - 1 - origin);
  return lo <= hi;
}

}  // namespace

bool Raster::VisibleRows(std::int64_t &lo, std::int64_t &hi) const {
  if (!target_.surface || target_.clipAll) return false;
  return Narrow(lo, hi, target_.origin.y, target_.surface->Height());
}

bool Raster::VisibleColumns(std::int64_t &lo, std::int64_t &hi) const {
  if (!target_.surface || target_.clipAll) return false;
  return Narrow(lo, hi, target_.origin.x, target_.surface->Width());
}

void Raster::FillRect(const RECTL &r) {
  if (r.xLeft >= r.xRight) return;
  std::int64_t lo = r.yBottom, hi = std::int64_t{r.yTop} - 1;
  if (!VisibleRows(lo, hi)) return;
  for (std::int64_t y = lo; y <= hi; ++y) Span(static_cast<LONG>(y), r.xLeft, r.xRight - 1);
}

// Each pel of the major axis gets the minor coordinate nearest the ideal line,
// halves rounded up; lines are walked from a fixed end so that a line and its
// reverse cover the same pels.
void Raster::Line(POINTL from, POINTL to, bool skipFirst) {
  std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  POINTL a = from, b = to;
  bool reversed = xMajor ? (b.x < a.x) : (b.y < a.y);
  if (reversed) std::swap(a, b);
  std::int64_t major = xMajor ? std::int64_t{b.x} - a.x : std::int64_t{b.y} - a.y;
  std::int64_t minor = xMajor ? std::int64_t{b.y} - a.y : std::int64_t{b.x} - a.x;
  // Only the steps whose major coordinate lies on the surface are walked.
  std::int64_t lo = xMajor ? a.x : a.y, hi = lo + major;
  if (!(xMajor ? VisibleColumns(lo, hi) : VisibleRows(lo, hi))) return;
  std::int64_t start = xMajor ? a.x : a.y;
  // The skipped first pel is `from`, which lies at step 0 or at the far end.
  if (minor == 0 && xMajor) {
    // A row: one span, each pel once, as the steps would draw it.
    if (skipFirst && (reversed ? hi == start + major : lo == start)) (reversed ? --hi : ++lo);
    if (lo <= hi) Span(a.y, static_cast<LONG>(lo), static_cast<LONG>(hi));
    return;
  }
  for (std::int64_t i = lo - start; i <= hi - start; ++i) {
    if (skipFirst && i == (reversed ? major : 0)) continue;
    std::int64_t offset = 0;
    if (major != 0) {
      std::int64_t num = 2 * i * minor + major;
      std::int64_t den = 2 * major;
      offset = num >= 0 ? num / den : -((-num + den - 1) / den);
    }
    if (xMajor)
      Plot(static_cast<LONG>(a.x + i), static_cast<LONG>(a.y + offset));
    else
      Plot(static_cast<LONG>(a.x + offset), static_cast<LONG>(a.y + i));
  }
}

}  // namespace pm
