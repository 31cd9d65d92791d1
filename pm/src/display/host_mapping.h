// Where the desktop lies on the host's screen. The desktop's origin is its
// lower left with y upwards; the host counts pixels from the top left, and
// shows every pel as scale x scale pixels. All conversion between the two
// happens here.
#pragma once

#include <pm/types.h>

namespace pm {

// A rectangle in host pixels, origin top left.
struct HostRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const HostRect &) const = default;
};

class HostMapping {
 public:
  HostMapping() = default;
  // The desktop of desktopSize pels is centred in the host's usable area
  // where it is smaller, else starts at the area's top left.
  HostMapping(HostRect area, SIZEL desktopSize, int scale);

  int Scale() const { return scale_; }
  // The host rectangle of a window at (x, y) on the desktop, cx by cy pels.
  HostRect ToHost(LONG x, LONG y, LONG cx, LONG cy) const;
  // The desktop position (lower left) of a window of height cy pels whose
  // host window's top left is at host pixel (hx, hy).
  POINTL WindowOrigin(int hx, int hy, LONG cy) const;
  // The desktop point of a pixel (lx, ly) inside a window at (x, y) of height cy.
  POINTL LocalToDesktop(LONG x, LONG y, LONG cy, int lx, int ly) const;
  // Host pixels to pels, rounded down (also for negative values).
  LONG ToPels(int pixels) const;

 private:
  int originX_ = 0;  // host pixel of the desktop's left edge
  int originY_ = 0;  // host pixel of the desktop's top edge
  LONG height_ = 0;  // desktop height in pels
  int scale_ = 1;
};

}  // namespace pm
