// The help window: a standard frame (title bar, system menu, sizing border)
// that shows one help panel at a time, its title naming the help window and
// the panel, the panel's blocks laid out in the client with a vertical scroll bar.
#pragma once

#include "core/helplib.h"

#include <pm/types.h>

#include <string>

namespace pm {

// A new help window's frame, not yet shown; NULLHANDLE when it cannot be made.
HWND CreateHelpWindow(HAB hab);

// Shows panel from its top, under the title "windowTitle - panel title", and
// makes the window the active one with the focus on its client.
void ShowHelpWindowPanel(HWND frame, const std::string &windowTitle, const HelpPanel &panel);

// The title the help window shows for a panel.
std::string HelpWindowTitle(const std::string &windowTitle, const HelpPanel &panel);

// What the help window's client shows, for assistive technologies: the
// panel's title and its text, a line for each block; where its scroll bar is,
// its position and how far it goes (false for a window that is not one).
struct HelpWindowView {
  std::string title;
  std::string text;
  RECTL scrollRect{0, 0, 0, 0};
  LONG scrollPos = 0;
  LONG scrollMax = 0;
};
bool QueryHelpWindowView(HWND client, HelpWindowView &view);
void RegisterHelpWindowAccess(const char *clientClass);

}  // namespace pm
