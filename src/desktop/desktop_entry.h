// The [Desktop Entry] group of a desktop entry file: typed values, escapes
// decoded, localised keys chosen by the locale-matching rules.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// LANG_COUNTRY.ENCODING@MODIFIER split into its parts (the encoding dropped).
struct MessageLocale {
  std::string lang, country, modifier;
};
MessageLocale ParseMessageLocale(std::string_view name);
// The locale of messages from LC_ALL, LC_MESSAGES or LANG; empty parts for C or POSIX.
MessageLocale EnvironmentMessageLocale();

class DesktopEntry {
 public:
  // Nothing, with the reason in *error, when the text has no [Desktop Entry]
  // group first or a line that is neither comment, group header nor key.
  static std::optional<DesktopEntry> Parse(std::string_view text, std::string *error);

  // The raw value of key (its locale suffix included in the name), or nothing.
  std::optional<std::string> Raw(const std::string &key) const;
  // A string value with \s \n \t \r \\ decoded.
  std::optional<std::string> String(const std::string &key) const;
  // The best-matching Key[locale] value, else the bare key, decoded.
  std::optional<std::string> Localised(const std::string &key, const MessageLocale &locale) const;
  // True only for the value "true".
  bool Boolean(const std::string &key) const;
  // A list separated by ';' (a "\;" is a literal semicolon), decoded, empty items dropped.
  std::vector<std::string> List(const std::string &key) const;

 private:
  std::map<std::string, std::string> keys_;
};

// Decodes the escapes of a string value.
std::string DecodeEscapes(std::string_view value);

}  // namespace desktop
