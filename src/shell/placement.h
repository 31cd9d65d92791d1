// Where a notebook's frame comes back: its kept size within the frame's sizing
// limits, its kept place where the host lets the program place windows, moved
// back onto a monitor when less than half of it would lie on one.
#pragma once

#include <pm/types.h>

#include <span>

struct FRAMELIMITS {
  LONG MinCx, MinCy, MaxCx, MaxCy;  // what the frame answers WM_QUERYTRACKINFO with
  LONG ScreenCx, ScreenCy;          // the desktop
};

// The frame's rectangle on the desktop from a kept one. kept is in the
// coordinates KeptFrameOf gives, on a desktop of keptScreen pels: on a desktop
// of another size (another monitor, another scale) it keeps its share of it.
// With fPosition FALSE or no monitors its size alone counts and the frame is
// centred on the desktop. monitors are the host's monitors in desktop
// coordinates.
RECTL PlaceKeptFrame(const RECTL &kept, SIZEL keptScreen, BOOL fPosition, const FRAMELIMITS &limits,
                     std::span<const RECTL> monitors);

// The frame's rectangle as it is kept: relative to the lower left corner of
// all monitors together, which stays where it is when the program starts on
// another monitor; as it stands without monitors.
RECTL KeptFrameOf(const RECTL &frame, std::span<const RECTL> monitors);
