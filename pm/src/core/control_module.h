// What core asks of the controls module above it: the standard window classes
// and the help window. Core declares the table and calls through it; the
// controls module defines it. So core includes nothing of the controls.
#pragma once

#include "core/helplib.h"

#include <pm/types.h>

#include <span>
#include <string>

namespace pm {

// What a host window needs to know of a top-level window that only the
// controls know: whether it is a frame or a menu, a frame's title and where
// its title bar and sizing border are (window coordinates).
struct HostTraits {
  bool frame = false;
  bool menu = false;
  bool taskList = false;
  std::string title;
  RECTL caption{0, 0, 0, 0};
  LONG sizeBorder = 0;  // 0: not sizable
  LONG sizeCorner = 0;
};

struct ControlModule {
  // Each registers one standard class (or a family of them) in the system
  // table, or gives them their names.
  std::span<void (*const)()> standardClasses;
  // A new help window's frame, not yet shown; NULLHANDLE when it cannot be made.
  HWND (*createHelpWindow)(HAB hab);
  // Shows panel in the help window frame under "windowTitle - panel title".
  void (*showHelpWindowPanel)(HWND frame, const std::string &windowTitle, const HelpPanel &panel);
  HostTraits (*hostTraits)(HWND hwnd);
};

extern const ControlModule kControlModule;

}  // namespace pm
