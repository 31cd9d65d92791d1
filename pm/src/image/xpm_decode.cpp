/*
 * Decodes an XPM picture by reading the C source as a plain sequence of string literals, without
 * parsing the C around them. The first string holds the width, height, colour count and characters
 * per pel; the colour definitions come next, then the rows from the top. DecodeXpm checks these
 * numbers against the strings present, builds a table from pel characters to colours and looks up
 * each pel in it. The helpers pass views into the caller's bytes, which must stay in place until
 * decoding ends, and a malformed part refuses the whole picture.
 */
#include "image/xpm_decode.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm {

namespace {

constexpr std::string_view kSignature = "/* XPM */";
// PelKey packs the characters of a pel into 32 bits, so a fifth would push the first one out.
constexpr unsigned kMaxCharsPerPel = 4;

struct XpmColour {
  bool transparent = false;
  Pel pel = 0;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The string literals of the file in order; comments skipped. Nothing when a
// literal or comment is not closed.
std::optional<std::vector<std::string_view>> StringLiterals(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < s.size()) {
    if (s.compare(at, 2, "/*") == 0) {
      std::size_t end = s.find("*/", at + 2);
      if (end == std::string_view::npos) return std::nullopt;
      at = end + 2;
    } else if (s[at] == '"') {
      std::size_t end = s.find('"', at + 1);
      if (end == std::string_view::npos) return std::nullopt;
      out.push_back(s.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      ++at;
    }
  }
  return out;
}

// The words are views into s, not copies; ParseColourLine relies on this to rejoin neighbouring
// ones.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < s.size()) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    if (end > at) words.push_back(s.substr(at, end - at));
    at = end;
  }
  return words;
}

std::optional<ULONG> Number(std::string_view word) {
  ULONG value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be digits: "16x", "-1" and a value too large for ULONG give nothing.
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RGB", "#RRGGBB", "#RRRGGGBBB" or "#RRRRGGGGBBBB": the high byte of each.
std::optional<Pel> HexColour(std::string_view text) {
  // The caller has seen the '#', so the size is at least 1. "#F80" has one digit a channel and
  // gives 255, 136, 0; with four digits, 8000 is shifted right by 8 to 0x80.
  const std::size_t digits = text.size() - 1;
  if (digits == 0 || digits % 3 != 0 || digits > 12) return std::nullopt;
  const std::size_t each = digits / 3;
  BYTE rgb[3];
  for (std::size_t c = 0; c < 3; ++c) {
    unsigned value = 0;
    for (std::size_t i = 0; i < each; ++i) {
      int d = HexDigit(text[1 + c * each + i]);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
    }
    // Scaled to 8 bits: one digit is repeated, more are cut to the first two.
    rgb[c] = static_cast<BYTE>(each == 1 ? value * 17 : value >> (4 * (each - 2)));
  }
  return MakePel(rgb[0], rgb[1], rgb[2]);
}

// The colour names that pictures use most; grayN/greyN from 0 to 100.
std::optional<Pel> NamedColour(const std::string &name) {
  struct Named {
    const char *name;
    Pel pel;
  };
  static constexpr Named kNames[] = {
      {"black", MakePel(0, 0, 0)},          {"white", MakePel(255, 255, 255)},
      {"red", MakePel(255, 0, 0)},          {"green", MakePel(0, 255, 0)},
      {"blue", MakePel(0, 0, 255)},         {"yellow", MakePel(255, 255, 0)},
      {"cyan", MakePel(0, 255, 255)},       {"magenta", MakePel(255, 0, 255)},
      {"gray", MakePel(190, 190, 190)},     {"grey", MakePel(190, 190, 190)},
      {"orange", MakePel(255, 165, 0)},     {"brown", MakePel(165, 42, 42)},
      {"navy", MakePel(0, 0, 128)},         {"darkgray", MakePel(169, 169, 169)},
      {"darkgrey", MakePel(169, 169, 169)}, {"lightgray", MakePel(211, 211, 211)},
      {"lightgrey", MakePel(211, 211, 211)},
  };
  for (const Named &n : kNames)
    if (name == n.name) return n.pel;
  // Expects the name in lower case and without blanks. A bare "gray" was found in the table
  // already; here a number must follow.
  if ((name.starts_with("gray") || name.starts_with("grey")) && name.size() > 4) {
    auto level = Number(std::string_view(name).substr(4));
    if (level && *level <= 100) {
      // Percent to 0..255, rounded: gray50 gives (12750 + 50) / 100 = 128.
      const auto v = static_cast<BYTE>((*level * 255 + 50) / 100);
      return MakePel(v, v, v);
    }
  }
  return std::nullopt;
}

std::optional<XpmColour> ParseColourSpec(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string lower = Lower(text);
  if (lower == "none") return XpmColour{true, 0};
  if (text[0] == '#') {
    auto pel = HexColour(text);
    if (!pel) return std::nullopt;
    return XpmColour{false, *pel};
  }
  // Names may be written with blanks: "Light Gray" is looked up as "lightgray".
  std::string joined;
  for (char c : lower)
    if (c != ' ') joined += c;
  auto pel = NamedColour(joined);
  if (!pel) return std::nullopt;
  return XpmColour{false, *pel};
}

// The colour of one definition line after its pel characters: the colour
// visual ("c") first, then the grey and mono ones.
std::optional<XpmColour> ParseColourLine(std::string_view rest) {
  const std::vector<std::string_view> words = Words(rest);
  // "s" is never asked for below, but it must count as a key so that a colour name before it ends
  // there.
  auto isKey = [](std::string_view w) { return w == "c" || w == "g" || w == "g4" || w == "m" || w == "s"; };
  // The order of this list decides, not the order in the line: "m white c light gray g4 gray"
  // gives "light gray".
  for (std::string_view wanted : {"c", "g", "g4", "m"}) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] != wanted) continue;
      std::size_t end = i + 1;
      while (end < words.size() && !isKey(words[end])) ++end;
      // A key without a value refuses the line; the later keys are not tried.
      if (end == i + 1) return std::nullopt;
      // Both words lie in the same string, so the span from the start of the first to the end of
      // the last is valid and keeps the blanks between them.
      const char *from = words[i + 1].data();
      const char *to = words[end - 1].data() + words[end - 1].size();
      return ParseColourSpec(std::string_view(from, static_cast<std::size_t>(to - from)));
    }
  }
  return std::nullopt;
}

// One file uses one length throughout, so different pels get different keys: "ab" becomes 0x6162.
// The unsigned cast keeps a byte above 127 from spreading its sign over the earlier characters.
std::uint32_t PelKey(std::string_view chars) {
  std::uint32_t key = 0;
  for (char c : chars) key = (key << 8) | static_cast<unsigned char>(c);
  return key;
}

}  // namespace

bool LooksLikeXpm(std::span<const std::byte> bytes) {
  std::string_view s(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  std::size_t at = s.find_first_not_of(" \t\r\n");
  return at != std::string_view::npos && s.compare(at, kSignature.size(), kSignature) == 0;
}

DecodedIcons DecodeXpm(std::span<const std::byte> bytes) {
  if (!LooksLikeXpm(bytes)) return DecodedIcons::Refused("not an XPM picture");
  const auto strings = StringLiterals({reinterpret_cast<const char *>(bytes.data()), bytes.size()});
  if (!strings || strings->empty()) return DecodedIcons::Refused("bad XPM picture");
  const std::vector<std::string_view> values = Words(strings->front());
  // Words after the fourth are ignored.
  if (values.size() < 4) return DecodedIcons::Refused("bad XPM picture");
  const auto cx = Number(values[0]), cy = Number(values[1]), colours = Number(values[2]),
             cpp = Number(values[3]);
  if (!cx || !cy || !colours || !cpp || *cpp == 0 || *cpp > kMaxCharsPerPel || *colours == 0)
    return DecodedIcons::Refused("bad XPM picture");
  // Comes before the sizes are cast to LONG and before the image is allocated.
  if (!ImageSizeAllowed(*cx, *cy)) return DecodedIcons::Refused("image too large");
  // Every colour and every row is a string of its own: count before anything is allocated.
  if (strings->size() - 1 < *colours || strings->size() - 1 - *colours < *cy)
    return DecodedIcons::Refused("bad XPM picture: too few lines");

  std::unordered_map<std::uint32_t, XpmColour> table;
  // The count is bounded by the strings the file really holds, so a large number in the header
  // alone cannot cause a large reservation.
  table.reserve(*colours);
  for (ULONG i = 0; i < *colours; ++i) {
    std::string_view line = (*strings)[1 + i];
    if (line.size() < *cpp) return DecodedIcons::Refused("bad XPM colour");
    // The pel characters are cut off by position, not as a word, because a blank may be one of
    // them.
    auto colour = ParseColourLine(line.substr(*cpp));
    if (!colour) return DecodedIcons::Refused("bad XPM colour");
    // If the same characters are defined twice, the later colour holds.
    table[PelKey(line.substr(0, *cpp))] = *colour;
  }

  const auto w = static_cast<LONG>(*cx), h = static_cast<LONG>(*cy);
  // The depth follows the number of defined colours: 16 give 4 bits, 17 give 8 and 257 give 24.
  IconImage out = BlankImage(w, h, *colours <= 16 ? 4 : *colours <= 256 ? 8 : 24);
  for (LONG row = 0; row < h; ++row) {
    // Rows follow the header and the colours: with 3 colours the first row is string 4.
    std::string_view line = (*strings)[1 + *colours + static_cast<std::size_t>(row)];
    // A longer row is accepted and its tail ignored.
    if (line.size() < static_cast<std::size_t>(w) * *cpp) return DecodedIcons::Refused("bad XPM picture: short row");
    // The file's top row goes to the highest y, as in the SVG decoder.
    const LONG y = h - 1 - row;
    for (LONG x = 0; x < w; ++x) {
      auto found = table.find(PelKey(line.substr(static_cast<std::size_t>(x) * *cpp, *cpp)));
      if (found == table.end()) return DecodedIcons::Refused("bad XPM picture: undefined pel");
      // A transparent pel keeps what BlankImage put there; the others get their colour and a
      // cleared mask.
      if (found->second.transparent) continue;
      const std::size_t i = out.Index(x, y);
      out.pels[i] = found->second.pel;
      out.andMask[i] = 0;
    }
  }
  DecodedIcons result;
  result.images.push_back(std::move(out));
  return result;
}

}  // namespace pm
