// What a help instance holds: its library, its help tables copied out of the
// caller's memory or the resources, and its help window.
#pragma once

#include "core/helplib.h"

#include <pm/help.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pm {

struct HelpWindowEntry {
  USHORT idExtPanel = 0;
  std::map<USHORT, USHORT> controlPanels;  // control id to panel id
};

// Help tables by the window id they name.
using HelpTables = std::map<USHORT, HelpWindowEntry>;

struct HelpInstance {
  HWND hwnd = NULLHANDLE;  // the instance's object window
  std::string windowTitle;
  HelpLibrary library;
  HelpTables tables;
  HWND helpWindow = NULLHANDLE;
};

// The tables of a HELPINIT: by resource reference (from module) or by pointer.
// nullopt when a table or a subtable it names is missing or malformed.
std::optional<HelpTables> ReadHelpTables(PHELPTABLE table, HMODULE module);

// The host path of the first library called name beside the program or along
// HELP that can be read, with the library.
struct FoundHelpLibrary {
  std::string path;
  HelpLibrary library;
};
std::optional<FoundHelpLibrary> FindHelpLibrary(const std::string &name);

// The panel for a help request in the window tree around focus: the nearest
// window from focus up its parents that the tables name, then the focus
// window or the nearest of its parents below it that its subtable names,
// else its extended panel. 0 when nothing leads to a panel.
USHORT PanelForFocus(const HelpTables &tables, HWND focus);

// Shows panel in the instance's help window, making the window when needed.
// False when the library has no such panel.
bool ShowHelpPanel(HWND hwndInstance, USHORT panel);

}  // namespace pm
