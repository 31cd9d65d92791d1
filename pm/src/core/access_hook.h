// What the window core and the controls tell assistive technologies as it
// happens. Nothing listens until the accessibility module starts on a thread:
// until then each call is one load of a pointer. The listener hears only of
// windows of the thread that started it, after the change is made.
#pragma once

#include <pm/types.h>

namespace pm {

// A part of a window that is not a window of its own (a list item, a page
// tab); kWholeWindow means the window itself.
inline constexpr LONG kWholeWindow = -1;

enum class AccessChange {
  Created,       // the window exists and its procedure has handled WM_CREATE
  Destroyed,     // the window is about to be freed
  Placed,        // moved, sized or restacked
  Shown,         // shown or hidden
  Renamed,       // its text or a part's text changed
  Focused,       // the focus moved to it, or within it to another part
  Activated,     // it became the active window or stopped being it
  Enabled,       // enabled or disabled
  Selection,     // which of its parts are selected changed
  Parts,         // parts were added, removed or reordered
  Value,         // the value it shows changed
  Text,          // the text it shows for reading changed
  States,        // any other state (minimised, pressed, checked)
};

class AccessListener {
 public:
  virtual ~AccessListener() = default;
  virtual void Changed(HWND hwnd, AccessChange change, LONG part) = 0;
};

// The calling thread's windows are told to listener from now on; nullptr stops it.
void SetAccessListener(AccessListener *listener);
bool AccessListening();

// Tells the listener, if there is one and hwnd belongs to its thread.
void NotifyAccess(HWND hwnd, AccessChange change, LONG part = kWholeWindow);

// Starts the bridge to assistive technologies on the calling thread, the one
// that runs the host's display, where an accessibility bus is there; once a
// process. The accessibility module defines it (access/access_bridge.cpp).
void StartAccessBridge();

}  // namespace pm
