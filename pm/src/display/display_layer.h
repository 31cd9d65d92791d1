// One top-level window as the display sees it.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <memory>
#include <vector>

namespace pm {

struct DisplayLayer {
  HWND hwnd = NULLHANDLE;                  // tells layers apart between updates
  std::shared_ptr<const Surface> surface;  // the window's pels; kept until the next update
  LONG x = 0;                              // lower-left corner on the desktop
  LONG y = 0;
  bool visible = true;
  std::vector<RECTL> damage;               // changed since the last update, in surface coordinates
};

}  // namespace pm
