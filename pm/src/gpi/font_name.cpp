/*
 * Turns a dotted font name into a request, and a request back into a name. Parsing takes the
 * digits before the first dot as the size and the text up to the second as the face, then reads
 * what follows as attributes in any order. A bad size or face gives nothing, while an unknown
 * attribute is skipped. The way back writes only what the request holds, so "8.Helv.ISO.Bold"
 * returns as "8.Helv.Bold".
 */
#include "gpi/font_name.h"

#include <strings.h>

#include <charconv>

namespace pm {

namespace {

bool SameWord(std::string_view a, const char *b) {
  std::string_view bv(b);
  // The sizes must match first, so strncasecmp stays inside a, which need not end in a zero.
  return a.size() == bv.size() && strncasecmp(a.data(), b, a.size()) == 0;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<FontRequest> ParseFontNameSize(std::string_view nameSize) {
  // A value set with its terminating zero counted arrives with the zero.
  if (std::size_t zero = nameSize.find('\0'); zero != std::string_view::npos) nameSize = nameSize.substr(0, zero);
  std::size_t dot = nameSize.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;

  FontRequest request;
  std::string_view digits = nameSize.substr(0, dot);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), request.points);
  // from_chars stops at the first character that is no digit, so "8x.Helv" fails on end; a number
  // too large for an int fails on error.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (request.points < kMinFontPoints || request.points > kMaxFontPoints) return std::nullopt;

  std::string_view rest = nameSize.substr(dot + 1);
  std::size_t next = rest.find('.');
  std::string_view face = TrimBlanks(rest.substr(0, next));
  if (face.empty()) return std::nullopt;
  request.face = std::string(face);

  while (next != std::string_view::npos) {
    rest = rest.substr(next + 1);
    next = rest.find('.');
    std::string_view attribute = TrimBlanks(rest.substr(0, next));
    if (SameWord(attribute, "Bold")) {
      request.bold = true;
    } else if (SameWord(attribute, "Italic")) {
      request.italic = true;
    } else if (SameWord(attribute, "Underscore")) {
      request.underscore = true;
    } else if (SameWord(attribute, "Strikeout")) {
      request.strikeout = true;
    }
  }
  return request;
}

std::string FontNameSizeOf(const FontRequest &request) {
  std::string name = std::to_string(request.points) + "." + request.face;
  if (request.bold) name += ".Bold";
  if (request.italic) name += ".Italic";
  if (request.underscore) name += ".Underscore";
  if (request.strikeout) name += ".Strikeout";
  return name;
}

}  // namespace pm
