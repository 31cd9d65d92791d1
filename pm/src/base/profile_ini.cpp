/*
 * Parses profile text in one pass into nested maps, sections first and then keys, and looks values
 * up there. Parse carries the current section from line to line, and a null section makes it
 * discard entries until the next usable header. Both map levels share one comparison that ignores
 * case.
 */
#include "base/profile_ini.h"

#include <algorithm>

namespace pm {
namespace {

// Folds only A to Z, so the order of names does not depend on the locale.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool IniFile::CaseLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  Section *section = nullptr;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // The last line may lack a newline; then everything left is consumed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (raw.size() > kIniMaxLine || raw.find('\0') != std::string_view::npos) continue;

    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty()) {
        section = nullptr;  // a broken header: its lines must not land in the previous section
        continue;
      }
      std::string_view name = Trim(line.substr(1, close - 1));
      // A repeated header finds the existing section, so its entries are merged. The pointer stays
      // valid because inserting into a std::map does not move other elements.
      section = name.empty() ? nullptr : &ini.sections_[std::string(name)];
      continue;
    }
    // Splits at the first '=', so "a=b=c" gives key a and value "b=c".
    std::size_t eq = line.find('=');
    if (section == nullptr || eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    (*section)[std::string(key)] = std::string(Trim(line.substr(eq + 1)));
  }
  return ini;
}

std::optional<std::string_view> IniFile::Find(std::string_view app, std::string_view key) const {
  auto s = sections_.find(app);
  if (s == sections_.end()) return std::nullopt;
  auto k = s->second.find(key);
  if (k == s->second.end()) return std::nullopt;
  // The view points into this IniFile and must not outlive it or the entry.
  return std::string_view(k->second);
}

}  // namespace pm
