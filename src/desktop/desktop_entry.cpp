#include "desktop/desktop_entry.h"

#include <cstdlib>

namespace desktop {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

MessageLocale ParseMessageLocale(std::string_view name) {
  MessageLocale locale;
  if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) return locale;
  std::size_t at = name.find('@');
  if (at != std::string_view::npos) {
    locale.modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  at = name.find('.');
  if (at != std::string_view::npos) name = name.substr(0, at);
  at = name.find('_');
  if (at != std::string_view::npos) {
    locale.country = name.substr(at + 1);
    name = name.substr(0, at);
  }
  locale.lang = name;
  return locale;
}

MessageLocale EnvironmentMessageLocale() {
  for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(var);
    if (value != nullptr && *value != '\0') return ParseMessageLocale(value);
  }
  return {};
}

std::optional<DesktopEntry> DesktopEntry::Parse(std::string_view text, std::string *error) {
  DesktopEntry entry;
  bool inEntry = false, seenGroup = false;
  std::size_t groups = 0;
  std::size_t lineNo = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNo;
    std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == '#') continue;
    if (t.front() == '[') {
      if (t.back() != ']') {
        *error = "line " + std::to_string(lineNo) + ": bad group header";
        return std::nullopt;
      }
      const std::string_view group = t.substr(1, t.size() - 2);
      if (!seenGroup && group != "Desktop Entry") {
        *error = "the first group is not [Desktop Entry]";
        return std::nullopt;
      }
      seenGroup = true;
      inEntry = groups++ == 0;  // only the first group, [Desktop Entry], is read
      continue;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || !seenGroup) {
      *error = "line " + std::to_string(lineNo) + ": neither a key nor a group";
      return std::nullopt;
    }
    if (!inEntry) continue;
    // Later repeats of a key are ignored: the first one counts.
    entry.keys_.emplace(std::string(TrimBlanks(t.substr(0, eq))), std::string(TrimBlanks(t.substr(eq + 1))));
  }
  if (!seenGroup) {
    *error = "no [Desktop Entry] group";
    return std::nullopt;
  }
  return entry;
}

std::optional<std::string> DesktopEntry::Raw(const std::string &key) const {
  auto it = keys_.find(key);
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

std::string DecodeEscapes(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default:  // not an escape of strings: kept for the rules that follow (lists, Exec)
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

std::optional<std::string> DesktopEntry::String(const std::string &key) const {
  auto raw = Raw(key);
  if (!raw) return std::nullopt;
  return DecodeEscapes(*raw);
}

std::optional<std::string> DesktopEntry::Localised(const std::string &key, const MessageLocale &l) const {
  std::vector<std::string> suffixes;
  if (!l.lang.empty()) {
    if (!l.country.empty() && !l.modifier.empty()) suffixes.push_back(l.lang + "_" + l.country + "@" + l.modifier);
    if (!l.country.empty()) suffixes.push_back(l.lang + "_" + l.country);
    if (!l.modifier.empty()) suffixes.push_back(l.lang + "@" + l.modifier);
    suffixes.push_back(l.lang);
  }
  for (const std::string &s : suffixes)
    if (auto value = String(key + "[" + s + "]")) return value;
  return String(key);
}

bool DesktopEntry::Boolean(const std::string &key) const { return Raw(key).value_or("") == "true"; }

std::vector<std::string> DesktopEntry::List(const std::string &key) const {
  std::vector<std::string> items;
  auto raw = Raw(key);
  if (!raw) return items;
  std::string item;
  for (std::size_t i = 0; i < raw->size(); ++i) {
    char c = (*raw)[i];
    if (c == '\\' && i + 1 < raw->size() && (*raw)[i + 1] == ';') {
      item += ";";
      ++i;
    } else if (c == '\\' && i + 1 < raw->size()) {
      item += DecodeEscapes(raw->substr(i, 2));
      ++i;
    } else if (c == ';') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace desktop
