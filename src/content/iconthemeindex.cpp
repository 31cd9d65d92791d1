#include "content/iconthemeindex.h"

#include <cstdlib>
#include <optional>

namespace {

std::string_view Trim(std::string_view s) {
  const std::size_t from = s.find_first_not_of(" \t\r");
  if (from == std::string_view::npos) return {};
  return s.substr(from, s.find_last_not_of(" \t\r") - from + 1);
}

// The items of a comma-separated list, trimmed; empty ones dropped.
std::vector<std::string> CommaList(std::string_view list) {
  std::vector<std::string> items;
  while (!list.empty()) {
    const std::size_t end = list.find(',');
    const std::string_view item = Trim(list.substr(0, end));
    if (!item.empty()) items.emplace_back(item);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return items;
}

// A size of the index: a whole number from 0 to 65536, nothing else.
std::optional<long> SizeValue(const std::string &s) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  if (v > 1 << 16) return std::nullopt;
  return v;
}

std::string ValueOf(const std::map<std::string, std::string> &section, const char *key) {
  auto it = section.find(key);
  return it == section.end() ? std::string() : it->second;
}

}  // namespace

IniSections ParseIniText(std::string_view text) {
  IniSections ini;
  std::string section;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    ini[section].emplace(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return ini;
}

IconThemeIndex ParseIconThemeIndex(std::string_view text) {
  const IniSections ini = ParseIniText(text);
  IconThemeIndex index;
  auto head = ini.find("Icon Theme");
  if (head == ini.end()) return index;
  index.inherits = CommaList(ValueOf(head->second, "Inherits"));
  for (const std::string &dirName : CommaList(ValueOf(head->second, "Directories"))) {
    auto section = ini.find(dirName);
    if (section == ini.end()) continue;
    const auto &keys = section->second;
    const auto size = SizeValue(ValueOf(keys, "Size"));
    const auto scale = SizeValue(ValueOf(keys, "Scale"));
    if (!size || (scale && *scale != 1)) continue;
    IconThemeDir dir{dirName, *size, *size};
    const std::string type = ValueOf(keys, "Type");
    if (type == "Scalable") {
      dir.minSize = SizeValue(ValueOf(keys, "MinSize")).value_or(*size);
      dir.maxSize = SizeValue(ValueOf(keys, "MaxSize")).value_or(*size);
    } else if (type != "Fixed") {
      const long threshold = SizeValue(ValueOf(keys, "Threshold")).value_or(2);
      dir.minSize = *size - threshold;
      dir.maxSize = *size + threshold;
    }
    index.dirs.push_back(std::move(dir));
  }
  return index;
}
