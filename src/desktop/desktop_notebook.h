// The notebook of the desktop's applications, in the text form: one page per
// main menu category in the menu's order, then "Other"; one entry per
// application, sorted by name, with the icon of its theme. kvc import writes
// it, and the program keeps it as its own notebook of the desktop.
#pragma once

#include "content/icontheme.h"
#include "desktop/desktop_scan.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

struct NotebookOptions {
  DesktopScanOptions scan;
  IconThemePlaces icons;      // where the theme's icons are looked for
  std::string collation;      // the locale entries are sorted by; empty: the environment's
  std::string origin;         // named in the first comment line: where the entries came from
  // Makes the icon file an entry names of the theme file chosen for it
  // (another file, such as a PNG of the icon size); empty: the entry gets the
  // default icon. Unset: the theme file itself.
  std::function<std::string(const std::string &file)> iconFile;
};

struct Notebook {
  std::string text;                   // the data file
  std::size_t entries = 0, pages = 0;
  std::size_t files = 0;              // desktop files read
  std::vector<std::string> leftOut;   // why each entry left out was, one line each
  std::vector<std::string> unreadFolders;  // "FOLDER: reason" of folders passed over
};

// Scans the data folders and makes the notebook of what they hold.
Notebook MakeNotebook(const NotebookOptions &options);

// The data folders from XDG_DATA_HOME and XDG_DATA_DIRS, the current desktops
// from XDG_CURRENT_DESKTOP and the locale's language: the options of the
// desktop as it stands, with the icons of its theme.
NotebookOptions DesktopOptions();

}  // namespace desktop
