// The help window: a top-level window that shows one help panel at a time,
// its title bar naming the help window and the panel, the panel's blocks laid
// out below with a vertical scroll bar.
#pragma once

#include "core/helplib.h"

#include <pm/types.h>

#include <string>

namespace pm {

// A new help window, not yet shown; NULLHANDLE when it cannot be made.
HWND CreateHelpWindow(HAB hab);

// Shows panel from its top, under the title "windowTitle - panel title", and
// makes the window the active one with the focus.
void ShowHelpWindowPanel(HWND hwnd, const std::string &windowTitle, const HelpPanel &panel);

// The title the help window shows for a panel.
std::string HelpWindowTitle(const std::string &windowTitle, const HelpPanel &panel);

}  // namespace pm
