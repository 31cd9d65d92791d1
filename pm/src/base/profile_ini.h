// The text form of a profile: [Application] sections holding Key=Value lines.
// Names compare without regard to ASCII case; a later duplicate key wins.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// Longest line that is taken into account; longer lines are ignored whole.
inline constexpr std::size_t kIniMaxLine = 4096;

class IniFile {
 public:
  // Blanks around names and values are dropped; lines starting with ';' or '#'
  // are comments; CR LF ends lines as LF does; lines that are neither a section
  // header nor Key=Value, keys outside any section and NUL bytes are ignored.
  static IniFile Parse(std::string_view text);

  std::optional<std::string_view> Find(std::string_view app, std::string_view key) const;

 private:
  struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using Section = std::map<std::string, std::string, CaseLess>;
  std::map<std::string, Section, CaseLess> sections_;
};

}  // namespace pm
