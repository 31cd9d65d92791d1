#include "content/icontheme.h"

#include "content/userfiles.h"

#include <pm/win.h>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

namespace {

constexpr const char *kExtensions[] = {".png", ".svg", ".xpm"};
// Theme index and settings files bigger than this are not read.
constexpr std::size_t kMaxIndexBytes = 1 << 20;

std::string EnvOr(const char *name, const std::string &fallback) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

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

std::optional<long> ToLong(const std::string &s) {
  if (s.empty()) return std::nullopt;
  char *end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1 << 16) return std::nullopt;
  return v;
}

// The sections of an INI-style file: section -> key -> value (first one wins).
using IniFile = std::map<std::string, std::map<std::string, std::string>>;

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

std::optional<IniFile> ReadIni(const std::string &path) {
  const std::optional<std::string> text = ReadSmallText(path);
  if (!text) return std::nullopt;
  IniFile ini;
  std::string section;
  for (std::string_view line : Lines(*text)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      section = t.substr(1, t.size() - 2);
      continue;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    ini[section].emplace(Trim(std::string_view(t).substr(0, eq)), Trim(std::string_view(t).substr(eq + 1)));
  }
  return ini;
}

bool IsDirectory(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// One theme's index: its parents and its icon folders with their sizes.
struct IconThemeLookup::Theme {
  struct Dir {
    std::string path;  // relative to the theme folder
    long minSize = 0, maxSize = 0;  // the sizes the folder's icons serve
  };
  std::vector<std::string> inherits;
  std::vector<Dir> dirs;
  std::vector<std::string> roots;  // the theme's folder in each base folder that has one
};

IconThemePlaces IconThemePlacesUnder(const std::vector<std::string> &dataDirs, std::string theme) {
  IconThemePlaces places;
  for (const std::string &d : dataDirs) places.baseDirs.push_back(d + "/icons");
  for (const std::string &d : dataDirs) places.baseDirs.push_back(d + "/pixmaps");
  places.theme = std::move(theme);
  return places;
}

std::string DesktopIconThemeName() {
  const std::string home = EnvOr("HOME", "");
  std::vector<std::string> configDirs{EnvOr("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config")};
  for (const std::string &d : SplitList(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) configDirs.push_back(d);
  for (const std::string &d : configDirs) {
    if (d.empty()) continue;
    auto ini = ReadIni(d + "/gtk-3.0/settings.ini");
    if (!ini) continue;
    auto section = ini->find("Settings");
    if (section == ini->end()) continue;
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
    for (auto it = theme->inherits.rbegin(); it != theme->inherits.rend(); ++it) pending.push_back(*it);
  }
  chain_.push_back("hicolor");
}

IconThemeLookup::~IconThemeLookup() = default;

const IconThemeLookup::Theme *IconThemeLookup::LoadTheme(const std::string &name) {
  auto found = themes_.find(name);
  if (found != themes_.end()) return found->second.get();
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
  auto theme = std::make_unique<Theme>();
  std::optional<IniFile> index;
  for (const std::string &base : places_.baseDirs) {
    const std::string root = base + "/" + name;
    if (!IsDirectory(root)) continue;
    theme->roots.push_back(root);
    if (!index) index = ReadIni(root + "/index.theme");
  }
  Theme *result = nullptr;
  if (index) {
    const auto &head = (*index)["Icon Theme"];
    auto value = [&](const std::map<std::string, std::string> &s, const char *key) {
      auto it = s.find(key);
      return it == s.end() ? std::string() : it->second;
    };
    for (const std::string &parent : SplitList(value(head, "Inherits"), ',')) theme->inherits.push_back(Trim(parent));
    for (const std::string &dirName : SplitList(value(head, "Directories"), ',')) {
      auto section = index->find(Trim(dirName));
      if (section == index->end()) continue;
      const auto &keys = section->second;
      auto size = ToLong(value(keys, "Size"));
      auto scale = ToLong(value(keys, "Scale"));
      if (!size || (scale && *scale != 1)) continue;
      Theme::Dir dir{section->first, *size, *size};
      const std::string type = value(keys, "Type");
      if (type == "Scalable") {
        dir.minSize = ToLong(value(keys, "MinSize")).value_or(*size);
        dir.maxSize = ToLong(value(keys, "MaxSize")).value_or(*size);
      } else if (type != "Fixed") {
        const long threshold = ToLong(value(keys, "Threshold")).value_or(2);
        dir.minSize = *size - threshold;
        dir.maxSize = *size + threshold;
      }
      theme->dirs.push_back(std::move(dir));
    }
    result = theme.get();
  }
  themes_.emplace(name, std::move(theme));
  return result;
}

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

std::string IconThemeLookup::LookupInTheme(const Theme &theme, std::string_view name, LONG size) {
  // Exact first (the first folder in the index's order); then the smallest
  // that is larger, then the largest that is smaller.
  std::string bestLarger, bestSmaller;
  long larger = 0, smaller = 0;
  for (const Theme::Dir &dir : theme.dirs) {
    for (const std::string &root : theme.roots) {
      const std::string folder = root + "/" + dir.path;
      for (const char *ext : kExtensions) {
        const std::string file = std::string(name) + ext;
        if (!HasFile(folder, file)) continue;
        if (size >= dir.minSize && size <= dir.maxSize) return folder + "/" + file;
        if (dir.minSize > size) {
          if (bestLarger.empty() || dir.minSize - size < larger) bestLarger = folder + "/" + file, larger = dir.minSize - size;
        } else if (bestSmaller.empty() || size - dir.maxSize < smaller) {
          bestSmaller = folder + "/" + file, smaller = size - dir.maxSize;
        }
      }
    }
  }
  return !bestLarger.empty() ? bestLarger : bestSmaller;
}

std::string IconThemeLookup::Find(std::string_view name, LONG size) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
  for (const std::string &themeName : chain_) {
    const Theme *theme = LoadTheme(themeName);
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

std::mutex hostLookupMutex;
std::unique_ptr<IconThemeLookup> hostLookup;

}  // namespace

std::string FindHostThemeIcon(PCSZ name) {
  if (!IsThemeIconName(name)) return {};
  LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  std::lock_guard<std::mutex> lock(hostLookupMutex);
  if (!hostLookup) hostLookup = std::make_unique<IconThemeLookup>(HostIconThemePlaces());
  return hostLookup->Find(name, size > 0 ? size : 32);
}

void ResetHostIconTheme() {
  std::lock_guard<std::mutex> lock(hostLookupMutex);
  hostLookup.reset();
}
