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

// A key pressed or released on the host, as its keyboard names it.
struct AccessKey {
  bool press = true;
  ULONG keySym = 0;     // an X keysym; 0 when not known
  USHORT keyCode = 0;   // the host's hardware code of the key
  ULONG state = 0;      // the modifiers held before it, as X's state mask
  ULONG character = 0;  // what the press types (Unicode), 0 when nothing
  ULONG time = 0;       // message time
};

// Sees each key the host reports to the listening thread before any window
// does: an assistive technology's own commands. True takes the key, which
// then goes no further.
class AccessKeyListener {
 public:
  virtual ~AccessKeyListener() = default;
  virtual bool Key(const AccessKey &key) = 0;
};

// The calling thread's keys go to listener from now on; nullptr stops it.
void SetAccessKeyListener(AccessKeyListener *listener);
bool AccessKeysListened();
// Tells the key listener, if there is one and this is its thread: true when it took the key.
bool AccessKeyTaken(const AccessKey &key);

// Tells the listener, if there is one and hwnd belongs to its thread.
void NotifyAccess(HWND hwnd, AccessChange change, LONG part = kWholeWindow);

// Starts the bridge to assistive technologies on the calling thread, the one
// that runs the host's display, where an accessibility bus is there; once a
// process. The accessibility module defines it (access/access_bridge.cpp).
void StartAccessBridge();

}  // namespace pm
