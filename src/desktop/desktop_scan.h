// The application entries of the data folders, selected as the desktop
// selects them: earlier folders hide the same desktop-file ID in later ones,
// and hidden, undisplayed, uninstalled and other desktops' entries drop out.
#pragma once

#include "desktop/desktop_entry.h"

#include <string>
#include <vector>

namespace desktop {

struct DesktopScanOptions {
  std::vector<std::string> dataDirs;         // each holding applications/
  MessageLocale locale;                      // for Name, GenericName, Comment
  std::vector<std::string> currentDesktops;  // XDG_CURRENT_DESKTOP, split at ':'
};

struct Application {
  std::string id;    // "org.example.App.desktop"; a sub-folder "a/b.desktop" gives "a-b.desktop"
  std::string path;  // the file
  std::string name, genericName, comment;
  std::string icon;  // the Icon key as written
  std::vector<std::string> categories;
  std::vector<std::string> argv;  // the Exec line's arguments
  bool terminal = false;
  std::string workdir;  // the Path key
};

struct DesktopScan {
  std::vector<Application> applications;  // in ID order
  std::vector<std::string> problems;      // "FILE: reason" of entries left out as faulty
  std::vector<std::string> unreadFolders; // "FOLDER: reason" of folders passed over
  std::size_t files = 0;                  // desktop files read (hidden IDs not counted)
};

DesktopScan ScanApplications(const DesktopScanOptions &options);

// The data folders from the environment: $XDG_DATA_HOME (~/.local/share),
// then $XDG_DATA_DIRS (/usr/local/share:/usr/share).
std::vector<std::string> EnvironmentDataDirs();

}  // namespace desktop
