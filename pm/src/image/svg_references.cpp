#include "image/svg_references.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pm {

namespace {

// Pictures nested in pictures deeper than this are refused unread.
constexpr int kMaxNesting = 4;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (Lower(s[i]) != lowerPrefix[i]) return false;
  return true;
}

std::size_t FindNoCase(std::string_view s, std::string_view lowerNeedle, std::size_t from) {
  for (std::size_t at = from; at + lowerNeedle.size() <= s.size(); ++at)
    if (StartsWithNoCase(s.substr(at), lowerNeedle)) return at;
  return std::string_view::npos;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void AppendUtf8(std::string &out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code point of a character reference's digits ("x53" or "83"), or nothing.
std::optional<std::uint32_t> ReferencedCodePoint(std::string_view digits) {
  const bool hex = !digits.empty() && Lower(digits.front()) == 'x';
  if (hex) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t cp = 0;
  for (char c : digits) {
    const int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    if (cp > 0x10FFFF) return std::nullopt;
  }
  return cp;
}

// The text with its character references and predefined entities replaced,
// once, as the XML parser hands it on.
std::string DecodeXmlReferences(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t semi = s[i] == '&' ? s.find(';', i) : std::string_view::npos;
    if (semi == std::string_view::npos || semi - i > 12) {
      out += s[i];
      continue;
    }
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    std::optional<std::uint32_t> cp;
    if (!name.empty() && name.front() == '#') cp = ReferencedCodePoint(name.substr(1));
    else if (name == "lt") cp = '<';
    else if (name == "gt") cp = '>';
    else if (name == "amp") cp = '&';
    else if (name == "quot") cp = '"';
    else if (name == "apos") cp = '\'';
    if (!cp) {
      out += s[i];
      continue;
    }
    AppendUtf8(out, *cp);
    i = semi;
  }
  return out;
}

// The text with its CSS escapes resolved ("\72" and "\r" are both an r), as
// a style sheet's reader sees it.
std::string DecodeCssEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    std::size_t n = 0;
    std::uint32_t cp = 0;
    while (n < 6 && i + 1 + n < s.size() && HexDigit(s[i + 1 + n]) >= 0) cp = cp * 16 + HexDigit(s[i + 1 + n++]);
    if (n == 0) {
      if (s[i + 1] != '\n') out += s[i + 1];  // a backslash before a line end continues the line
      ++i;
      continue;
    }
    i += n;
    if (i + 1 < s.size() && IsBlank(s[i + 1])) ++i;  // one blank ends the escape
    AppendUtf8(out, cp <= 0x10FFFF ? cp : 0xFFFD);
  }
  return out;
}

std::string DecodePercent(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string DecodeBase64(std::string_view s) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : s) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+' || c == '-' ? 62
            : c == '/' || c == '_' ? 63
                                   : -1;
    if (v < 0) continue;  // padding, blanks and line ends
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The SVG picture a data: URL holds, decoded; nothing for any other kind of data.
std::optional<std::string> NestedSvg(std::string_view url) {
  const std::size_t comma = url.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view header = url.substr(5, comma - 5);  // after "data:"
  const std::size_t semi = header.find(';');
  std::string_view type = SkipBlanks(header.substr(0, semi));
  while (!type.empty() && IsBlank(type.back())) type.remove_suffix(1);
  if (type.size() != 13 || !StartsWithNoCase(type, "image/svg+xml")) return std::nullopt;
  const std::string_view payload = url.substr(comma + 1);
  const bool base64 = FindNoCase(header, ";base64", 0) != std::string_view::npos;
  return base64 ? DecodeBase64(DecodePercent(payload)) : DecodePercent(payload);
}

std::string Check(std::string_view raw, int depth);

// A reference as a parser has it: a fragment or inline data stay inside; the
// SVG picture of inline data is checked in its turn.
std::string CheckReference(std::string_view value, int depth) {
  value = SkipBlanks(value);
  if (!value.empty() && value.front() == '#') return {};
  if (!StartsWithNoCase(value, "data:")) return "SVG picture refers to another file";
  if (std::optional<std::string> nested = NestedSvg(value)) return Check(*nested, depth + 1);
  return {};
}

// The raw value of the attribute whose name ends at `at`, or nothing when no
// '=' and quote follow.
std::optional<std::string_view> AttributeValue(std::string_view s, std::size_t at) {
  s = SkipBlanks(s.substr(at));
  if (s.empty() || s.front() != '=') return std::nullopt;
  s = SkipBlanks(s.substr(1));
  if (s.empty() || (s.front() != '"' && s.front() != '\'')) return std::nullopt;
  return s.substr(1, s.find(s.front(), 1) - 1);
}

// The references of url(...) in style text: quoted or bare.
std::string CheckStyleUrls(std::string_view s, int depth) {
  for (std::size_t at = FindNoCase(s, "url(", 0); at != std::string_view::npos; at = FindNoCase(s, "url(", at + 4)) {
    std::string_view rest = SkipBlanks(s.substr(at + 4));
    std::string_view value;
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) value = rest.substr(1, rest.find(rest.front(), 1) - 1);
    else value = rest.substr(0, rest.find(')'));
    if (std::string why = CheckReference(value, depth); !why.empty()) return why;
  }
  return {};
}

std::string Check(std::string_view raw, int depth) {
  if (depth > kMaxNesting) return "SVG picture nests pictures too deep";
  // Attribute names hold no references: the values do, and are resolved alone.
  for (std::size_t at = FindNoCase(raw, "href", 0); at != std::string_view::npos; at = FindNoCase(raw, "href", at + 4)) {
    const auto value = AttributeValue(raw, at + 4);
    if (!value) continue;
    if (std::string why = CheckReference(DecodeXmlReferences(*value), depth); !why.empty()) return why;
  }
  // Style text in attributes and elements, as written, as the XML parser
  // hands it on, and as the style sheet's reader resolves it.
  const std::string xml = DecodeXmlReferences(raw);
  const std::string css = DecodeCssEscapes(xml);
  for (std::string_view s : {raw, std::string_view(xml), std::string_view(css)}) {
    if (std::string why = CheckStyleUrls(s, depth); !why.empty()) return why;
    if (FindNoCase(s, "@import", 0) != std::string_view::npos || FindNoCase(s, "<?xml-stylesheet", 0) != std::string_view::npos)
      return "SVG picture refers to a style sheet";
    for (std::size_t at = FindNoCase(s, "<!entity", 0); at != std::string_view::npos; at = FindNoCase(s, "<!entity", at + 8)) {
      const std::string_view decl = s.substr(at, s.find('>', at) - at);
      if (FindNoCase(decl, "system", 0) != std::string_view::npos || FindNoCase(decl, "public", 0) != std::string_view::npos)
        return "SVG picture refers to an external entity";
    }
  }
  return {};
}

}  // namespace

std::string SvgOutsideReference(std::span<const std::byte> bytes) {
  return Check(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), 0);
}

}  // namespace pm
