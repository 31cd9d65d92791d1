/*
 * Converts between desktop pels and host pixels by shifting to the desktop's origin, scaling and
 * flipping the vertical axis.
 */
#include "display/host_mapping.h"

#include <algorithm>

namespace pm {

HostMapping::HostMapping(HostRect area, SIZEL desktopSize, int scale)
    : height_(desktopSize.cy), scale_(std::max(scale, 1)) {
  const long long w = (long long)desktopSize.cx * scale_, h = (long long)desktopSize.cy * scale_;
  originX_ = area.x + int(std::max(0LL, (area.w - w) / 2));
  originY_ = area.y + int(std::max(0LL, (area.h - h) / 2));
}

LONG HostMapping::ToPels(int pixels) const {
  // Plain division would round negatives towards zero: at scale 2, pixel -1 must give -1, not 0.
  return pixels >= 0 ? pixels / scale_ : -((-pixels + scale_ - 1) / scale_);
}

HostRect HostMapping::ToHost(LONG x, LONG y, LONG cx, LONG cy) const {
  // The window's top edge, y + cy, becomes the host's y.
  return HostRect{originX_ + int(x) * scale_, originY_ + int(height_ - y - cy) * scale_, int(cx) * scale_,
                  int(cy) * scale_};
}

POINTL HostMapping::WindowOrigin(int hx, int hy, LONG cy) const {
  return POINTL{ToPels(hx - originX_), height_ - ToPels(hy - originY_) - cy};
}

POINTL HostMapping::LocalToDesktop(LONG x, LONG y, LONG cy, int lx, int ly) const {
  return POINTL{x + ToPels(lx), y + cy - 1 - ToPels(ly)};
}

}  // namespace pm
