// One top-level window as the display sees it.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pm {

// A window's icon for the host: ARGB pels, top row first.
struct LayerIcon {
  LONG cx = 0;
  LONG cy = 0;
  std::vector<std::uint32_t> argb;
};

struct DisplayLayer {
  HWND hwnd = NULLHANDLE;                  // tells layers apart between updates
  std::shared_ptr<const Surface> surface;  // the window's pels; kept until the next update
  LONG x = 0;                              // lower-left corner on the desktop
  LONG y = 0;
  bool visible = true;
  std::vector<RECTL> damage;               // changed since the last update, in surface coordinates

  // What a display with a host window for each top-level window needs besides the pels.
  HWND owner = NULLHANDLE;   // the top-level window it belongs to: kept above that one's host window
  bool active = false;
  bool minimized = false;
  bool maximized = false;
  RECTL restore{};           // maximised: where it comes back to
  bool enabled = true;
  bool taskList = false;     // shown in the host's task list
  bool popup = false;        // a menu: a pop-up host window
  bool modal = false;        // its owner is disabled while it is shown: a modal dialog
  std::string title;
  RECTL caption{0, 0, 0, 0};  // window coordinates: pressing there lets the host move the window
  LONG sizeBorder = 0;        // the border whose sides and corners let the host size it; 0: not sizable
  LONG sizeCorner = 0;        // how far along the border from a corner both edges move
  SIZEL minSize{0, 0};        // the tracking limits; 0 where there are none
  SIZEL maxSize{0, 0};
  std::shared_ptr<const LayerIcon> icon;  // the frame's icon; the same while it does not change
};

}  // namespace pm
