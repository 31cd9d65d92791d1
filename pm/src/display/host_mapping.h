// Where the desktop lies on the host's screen. The desktop's origin is its
// lower left with y upwards; the host counts in units of its window
// coordinates from the top left. A pel is a host pixel, and a host unit has
// pixelsPerUnit pixels each way (1 under X; the output's scale under Wayland,
// whose compositor counts in logical units). All conversion between the two
// happens here.
#pragma once

#include <pm/types.h>

namespace pm {

// A rectangle in host units, origin top left.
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
  HostMapping(HostRect area, SIZEL desktopSize, int pixelsPerUnit = 1);

  // The host rectangle of a window at (x, y) on the desktop, cx by cy pels;
  // its size covers every pel.
  HostRect ToHost(LONG x, LONG y, LONG cx, LONG cy) const;
  // The desktop position (lower left) of a window of height cy pels whose
  // host window's top left is at host unit (hx, hy).
  POINTL WindowOrigin(int hx, int hy, LONG cy) const;
  // The desktop point of a unit (lx, ly) inside a window at (x, y) of height cy.
  POINTL LocalToDesktop(LONG x, LONG y, LONG cy, int lx, int ly) const;
  // Host units to pels, rounded down (also for negative values).
  LONG ToPels(int units) const;
  // Pels to host units: rounded down for a place, up for a size.
  int ToUnits(LONG pels) const;
  int SizeToUnits(LONG pels) const;

 private:
  int originX_ = 0;  // host unit of the desktop's left edge
  int originY_ = 0;  // host unit of the desktop's top edge
  LONG height_ = 0;  // desktop height in pels
  int pixelsPerUnit_ = 1;
};

}  // namespace pm
