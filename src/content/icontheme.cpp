#include "content/icontheme.h"

#include "content/iconthemeindex.h"
#include "content/userfiles.h"

#include <pm/win.h>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

constexpr const char *kExtensions[] = {".png", ".svg", ".xpm"};
// Theme index and settings files bigger than this are not read.
constexpr std::size_t kMaxIndexBytes = 1 << 20;

// A variable that is set but empty counts as unset.
std::string EnvOr(const char *name, const std::string &fallback) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// Empty pieces are dropped, so "a::b" gives a and b, and an empty list gives nothing.
std::vector<std::string> SplitList(const std::string &list, char separator) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find(separator, at);
    if (end == std::string::npos) end = list.size();
    if (end > at) out.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::string Trim(std::string_view s) {
  std::size_t from = s.find_first_not_of(" \t\r");
  if (from == std::string_view::npos) return {};
  std::size_t to = s.find_last_not_of(" \t\r");
  return std::string(s.substr(from, to - from + 1));
}

// The lines of a settings or theme file: read whole through the opener that
// takes regular files only, and none larger than kMaxIndexBytes, so that a
// pipe or a device in its place neither waits nor floods the reader.
std::optional<std::string> ReadSmallText(const std::string &path) { return ReadFileCapped(path, kMaxIndexBytes); }

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// stat follows symbolic links, so a linked theme folder counts as a folder.
bool IsDirectory(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Heterogeneous lookups: a name asked for as a string_view is not copied.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One theme: its index, its folder in each base folder that has one, and,
// listed once on the first lookup, every icon name with the files that hold
// it, in the order the lookup weighs them: the index's folders in order, the
// base folders in order, then the extensions in order.
struct IconThemeLookup::Theme {
  struct File {
    std::uint32_t dir, root, ext;
    auto operator<=>(const File &) const = default;
  };
  IconThemeIndex index;
  std::vector<std::string> roots;
  bool listed = false;
  std::unordered_map<std::string, std::vector<File>, NameHash, std::equal_to<>> icons;

  void ListIcons();
};

void IconThemeLookup::Theme::ListIcons() {
  listed = true;
  for (std::uint32_t d = 0; d < index.dirs.size(); ++d) {
    for (std::uint32_t r = 0; r < roots.size(); ++r) {
      DIR *folder = ::opendir((roots[r] + "/" + index.dirs[d].path).c_str());
      if (folder == nullptr) continue;
      while (const dirent *e = ::readdir(folder)) {
        const std::string_view file = e->d_name;
        for (std::uint32_t x = 0; x < std::size(kExtensions); ++x) {
          const std::string_view ext = kExtensions[x];
          if (file.size() > ext.size() && file.ends_with(ext))
            icons[std::string(file.substr(0, file.size() - ext.size()))].push_back(File{d, r, x});
        }
      }
      ::closedir(folder);
    }
  }
  // Within one folder the listing's order is the file system's.
  for (auto &[name, files] : icons) std::sort(files.begin(), files.end());
}

// All icons folders go before all pixmaps folders, so a pixmaps folder of an early data folder
// still ranks behind the icons folder of the last one.
IconThemePlaces IconThemePlacesUnder(const std::vector<std::string> &dataDirs, std::string theme) {
  IconThemePlaces places;
  for (const std::string &d : dataDirs) places.baseDirs.push_back(d + "/icons");
  for (const std::string &d : dataDirs) places.baseDirs.push_back(d + "/pixmaps");
  places.theme = std::move(theme);
  return places;
}

std::string DesktopIconThemeName() {
  // A settings daemon (Xfce's, GNOME's) decides for the programs of its desktop.
  char daemons[256];
  if (WinQueryDesktopSetting("Net/IconThemeName", sizeof daemons, daemons) > 0) return daemons;
  const std::string home = EnvOr("HOME", "");
  std::vector<std::string> configDirs{EnvOr("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config")};
  for (const std::string &d : SplitList(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) configDirs.push_back(d);
  for (const std::string &d : configDirs) {
    if (d.empty()) continue;
    const auto text = ReadSmallText(d + "/gtk-3.0/settings.ini");
    if (!text) continue;
    const IniSections ini = ParseIniText(*text);
    auto section = ini.find("Settings");
    if (section == ini.end()) continue;
    auto key = section->second.find("gtk-icon-theme-name");
    if (key != section->second.end() && !key->second.empty()) return key->second;
  }
  if (!home.empty()) {
    const std::string text = ReadSmallText(home + "/.gtkrc-2.0").value_or("");
    for (std::string_view line : Lines(text)) {
      std::string t = Trim(line);
      if (t.rfind("gtk-icon-theme-name", 0) != 0) continue;
      std::size_t open = t.find('"'), close = t.rfind('"');
      if (open != std::string::npos && close > open + 1) return t.substr(open + 1, close - open - 1);
    }
  }
  return {};
}

IconThemePlaces HostIconThemePlaces() {
  const std::string home = EnvOr("HOME", "");
  std::vector<std::string> dataDirs{EnvOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share")};
  for (const std::string &d : SplitList(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
    dataDirs.push_back(d);
  // Without HOME and XDG_DATA_HOME the first entry is empty and would become "/icons" at the root.
  // Only the first can be empty, since SplitList drops empty pieces.
  if (dataDirs.front().empty()) dataDirs.erase(dataDirs.begin());
  IconThemePlaces places = IconThemePlacesUnder(dataDirs, DesktopIconThemeName());
  if (!home.empty()) places.baseDirs.insert(places.baseDirs.begin(), home + "/.icons");
  return places;
}

IconThemeLookup::IconThemeLookup(IconThemePlaces places) : places_(std::move(places)) {
  // The chosen theme and its ancestors depth first, each once, hicolor last.
  std::set<std::string> seen;
  std::vector<std::string> pending;
  if (!places_.theme.empty() && places_.theme != "hicolor") pending.push_back(places_.theme);
  while (!pending.empty()) {
    std::string name = pending.back();
    pending.pop_back();
    if (name == "hicolor" || !seen.insert(name).second) continue;
    const Theme *theme = LoadTheme(name);
    if (theme == nullptr) continue;
    chain_.push_back(name);
    const std::vector<std::string> &inherits = theme->index.inherits;
    for (auto it = inherits.rbegin(); it != inherits.rend(); ++it) pending.push_back(*it);
  }
  chain_.push_back("hicolor");
}

IconThemeLookup::~IconThemeLookup() = default;

IconThemeLookup::Theme *IconThemeLookup::LoadTheme(const std::string &name) {
  auto found = themes_.find(name);
  if (found != themes_.end()) return found->second.get();
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
  auto theme = std::make_unique<Theme>();
  std::optional<std::string> index;
  for (const std::string &base : places_.baseDirs) {
    const std::string root = base + "/" + name;
    if (!IsDirectory(root)) continue;
    theme->roots.push_back(root);
    if (!index) index = ReadSmallText(root + "/index.theme");
  }
  Theme *result = nullptr;
  if (index) {
    theme->index = ParseIconThemeIndex(*index);
    result = theme.get();
  }
  themes_.emplace(name, std::move(theme));
  return result;
}

// A folder that cannot be opened is stored as an empty listing, so it too is tried only once.
bool IconThemeLookup::HasFile(const std::string &dir, const std::string &file) {
  auto it = listings_.find(dir);
  if (it == listings_.end()) {
    std::unordered_set<std::string> names;
    if (DIR *d = ::opendir(dir.c_str())) {
      while (const dirent *e = ::readdir(d)) names.insert(e->d_name);
      ::closedir(d);
    }
    it = listings_.emplace(dir, std::move(names)).first;
  }
  return it->second.count(file) != 0;
}

std::string IconThemeLookup::LookupInTheme(Theme &theme, std::string_view name, LONG size) {
  if (!theme.listed) theme.ListIcons();
  auto icon = theme.icons.find(name);
  if (icon == theme.icons.end()) return {};
  // Exact first (the first folder in the index's order); then the smallest
  // that is larger, then the largest that is smaller.
  const Theme::File *bestLarger = nullptr, *bestSmaller = nullptr;
  long larger = 0, smaller = 0;
  for (const Theme::File &file : icon->second) {
    const IconThemeDir &dir = theme.index.dirs[file.dir];
    if (size >= dir.minSize && size <= dir.maxSize) {
      bestLarger = &file;
      break;
    }
    if (dir.minSize > size) {
      if (bestLarger == nullptr || dir.minSize - size < larger) bestLarger = &file, larger = dir.minSize - size;
    } else if (bestSmaller == nullptr || size - dir.maxSize < smaller) {
      bestSmaller = &file, smaller = size - dir.maxSize;
    }
  }
  const Theme::File &chosen = bestLarger != nullptr ? *bestLarger : *bestSmaller;
  return theme.roots[chosen.root] + "/" + theme.index.dirs[chosen.dir].path + "/" + std::string(name) +
         kExtensions[chosen.ext];
}

std::string IconThemeLookup::Find(std::string_view name, LONG size) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
  for (const std::string &themeName : chain_) {
    Theme *theme = LoadTheme(themeName);
    if (theme == nullptr) continue;
    std::string found = LookupInTheme(*theme, name, size);
    if (!found.empty()) return found;
  }
  for (const std::string &base : places_.baseDirs)
    for (const char *ext : kExtensions)
      if (HasFile(base, std::string(name) + ext)) return base + "/" + std::string(name) + ext;
  return {};
}

bool IsThemeIconName(PCSZ name) {
  // The backslash and colon also rule out names with a drive or a folder in the OS/2 style.
  if (name == nullptr || *name == '\0' || std::strpbrk(name, "/\\:") != nullptr) return false;
  // Theme names may hold dots ("org.example.App"); only a picture file's own
  // ending makes an extension.
  const char *dot = std::strrchr(name, '.');
  if (dot == nullptr) return true;
  for (const char *ext : {".ico", ".ptr", ".cur", ".png", ".svg", ".xpm", ".bmp"})
    if (strcasecmp(dot, ext) == 0) return false;
  return true;
}

namespace {

// Guards the pointer and also the caches inside the object, so it is held for the whole search.
std::mutex hostLookupMutex;
std::unique_ptr<IconThemeLookup> hostLookup;

}  // namespace

std::string FindHostThemeIcon(PCSZ name) {
  if (!IsThemeIconName(name)) return {};
  LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  std::lock_guard<std::mutex> lock(hostLookupMutex);
  if (!hostLookup) hostLookup = std::make_unique<IconThemeLookup>(HostIconThemePlaces());
  // 32 is used when the system gives no positive icon size.
  return hostLookup->Find(name, size > 0 ? size : 32);
}

// Waits for a search in progress, then drops the theme chain with all cached indexes and listings.
void ResetHostIconTheme() {
  std::lock_guard<std::mutex> lock(hostLookupMutex);
  hostLookup.reset();
}
