// The record of one window. Windows belong to the thread that created them;
// only that thread reads or changes the record, other threads reach a window
// through its queue (window_table.h).
#pragma once

#include "core/msg_queue.h"
#include "base/region.h"
#include "core/window_class.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pm {

// What a top-level window (a child of the desktop) keeps for its own pels.
struct TopLevelSurface {
  std::shared_ptr<Surface> surface;
  std::vector<RECTL> damage;      // drawn since the display last took it, surface coordinates
  std::vector<HPS> openSpaces;    // presentation spaces drawing into the surface
  bool painted = false;           // it and its children have painted once since it was shown
};

struct Window {
  HWND hwnd = NULLHANDLE;
  const WindowClass *windowClass = nullptr;
  PFNWP proc = nullptr;
  ULONG style = 0;
  USHORT id = 0;
  HWND parent = NULLHANDLE;  // HWND_DESKTOP, HWND_OBJECT or a window
  HWND owner = NULLHANDLE;
  // Children from the top of the z-order down.
  std::vector<HWND> children;
  // Position relative to the parent, size in pels.
  LONG x = 0;
  LONG y = 0;
  LONG cx = 0;
  LONG cy = 0;
  // Where a maximised frame comes back to, for the host to know before it shows it.
  RECTL restore{};
  std::string text;
  // QWL_USER is a pointer-sized slot of its own; the class's words follow in bytes.
  void *userPtr = nullptr;
  std::vector<std::byte> words;
  // Presentation parameters set on this window, by id.
  std::map<ULONG, std::vector<BYTE>> presParams;
  // Pels to repaint, window coordinates.
  Region update;
  // Drawing is off after WinEnableWindowUpdate(FALSE) until it is enabled again.
  bool updateLocked = false;
  std::unique_ptr<TopLevelSurface> top;  // for children of the desktop
  HDC hdc = NULLHANDLE;                  // from WinOpenWindowDC
  HAB hab = NULLHANDLE;
  std::shared_ptr<MessageQueue> queue;
  bool destroying = false;
};

}  // namespace pm
