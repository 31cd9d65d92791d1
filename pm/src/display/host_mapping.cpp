#include "display/host_mapping.h"

#include <algorithm>

namespace pm {

namespace {

// a / b rounded down, for any sign of a (b > 0).
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

HostMapping::HostMapping(HostRect area, SIZEL desktopSize, int pixelsPerUnit)
    : height_(desktopSize.cy), pixelsPerUnit_(std::max(pixelsPerUnit, 1)) {
  const long long w = SizeToUnits(desktopSize.cx), h = SizeToUnits(desktopSize.cy);
  originX_ = area.x + int(std::max(0LL, (area.w - w) / 2));
  originY_ = area.y + int(std::max(0LL, (area.h - h) / 2));
}

LONG HostMapping::ToPels(int units) const { return LONG((long long)units * pixelsPerUnit_); }

int HostMapping::ToUnits(LONG pels) const { return int(FloorDiv(pels, pixelsPerUnit_)); }

int HostMapping::SizeToUnits(LONG pels) const { return int(-FloorDiv(-(long long)pels, pixelsPerUnit_)); }

HostRect HostMapping::ToHost(LONG x, LONG y, LONG cx, LONG cy) const {
  return HostRect{originX_ + ToUnits(x), originY_ + ToUnits(height_ - y - cy), SizeToUnits(cx), SizeToUnits(cy)};
}

POINTL HostMapping::WindowOrigin(int hx, int hy, LONG cy) const {
  return POINTL{ToPels(hx - originX_), height_ - ToPels(hy - originY_) - cy};
}

POINTL HostMapping::LocalToDesktop(LONG x, LONG y, LONG cy, int lx, int ly) const {
  return POINTL{x + ToPels(lx), y + cy - 1 - ToPels(ly)};
}

}  // namespace pm
