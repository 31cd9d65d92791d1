// The text of an icon theme's index (index.theme) and of the desktop's INI
// style settings, read into records: nothing here touches a file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The sections of an INI-style text: section -> key -> value; the first of a
// repeated key counts, and lines that are neither are passed over.
using IniSections = std::map<std::string, std::map<std::string, std::string>, std::less<>>;
IniSections ParseIniText(std::string_view text);

// One icon folder of a theme and the sizes its icons serve.
struct IconThemeDir {
  std::string path;  // relative to the theme's folder, as the index names it
  long minSize = 0, maxSize = 0;
};

struct IconThemeIndex {
  std::vector<std::string> inherits;  // the parent themes, in order
  std::vector<IconThemeDir> dirs;     // in the index's order; folders of another scale left out
};

// The [Icon Theme] group's parents and folders, each folder's sizes from its
// own group (Fixed, Scalable or Threshold); a folder without a group or a
// size is left out.
IconThemeIndex ParseIconThemeIndex(std::string_view text);
