// Icons named as the desktop names them ("utilities-terminal"), found in the
// host's icon themes: the chosen theme, the themes it inherits, hicolor, then
// the icon folders themselves (pixmaps).
#pragma once

#include <pm/types.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Where themes are looked for, and which one is wanted.
struct IconThemePlaces {
  // Folders holding theme folders, in order; icons are also taken straight
  // from them as the last resort (that is how /usr/share/pixmaps is searched).
  std::vector<std::string> baseDirs;
  std::string theme;  // empty: hicolor alone
};

// The places of this host: ~/.icons, $XDG_DATA_HOME/icons, each
// $XDG_DATA_DIRS/icons, then each $XDG_DATA_DIRS/pixmaps, with the theme of
// the desktop where it can be read.
IconThemePlaces HostIconThemePlaces();
// The same places under the given data folders (each holding icons/ and pixmaps/).
IconThemePlaces IconThemePlacesUnder(const std::vector<std::string> &dataDirs, std::string theme);
// The icon theme the desktop has chosen: its settings daemon's
// (Net/IconThemeName) where one runs, else GTK's settings; or empty.
std::string DesktopIconThemeName();

// One set of places, with the theme indexes and folder listings read once:
// each theme's folders are listed on its first lookup into one table of its
// icon names, so a lookup costs the same however many folders a theme has.
class IconThemeLookup {
 public:
  explicit IconThemeLookup(IconThemePlaces places);
  ~IconThemeLookup();
  IconThemeLookup(const IconThemeLookup &) = delete;
  IconThemeLookup &operator=(const IconThemeLookup &) = delete;

  // The file of icon `name` (PNG, SVG or XPM) at the size nearest `size`,
  // preferring a larger one to a smaller one; empty when there is none.
  std::string Find(std::string_view name, LONG size);

 private:
  struct Theme;
  Theme *LoadTheme(const std::string &name);
  std::string LookupInTheme(Theme &theme, std::string_view name, LONG size);
  bool HasFile(const std::string &dir, const std::string &file);

  IconThemePlaces places_;
  std::map<std::string, std::unique_ptr<Theme>> themes_;
  std::map<std::string, std::unordered_set<std::string>> listings_;
  std::vector<std::string> chain_;  // theme names in search order
};

// True for a name the loader hands to the icon theme: no folder and no
// extension of a picture file (.png, .ico, ...).
bool IsThemeIconName(PCSZ name);
// The host's file for a theme icon name at the system icon size, or empty.
// Safe to call from any thread; the places are read on first use.
std::string FindHostThemeIcon(PCSZ name);
// Reads the host's places again on next use (after the environment changed).
void ResetHostIconTheme();
