#include "find/findtext.h"

#include <pm/dos.h>
#include <pm/win.h>

#include <cstring>
#include <string>

namespace {

// Base letters of U+00C0 to U+00FF and U+0100 to U+017F; '*' keeps the letter
// (Æ, Þ, ß, ĳ, ĸ, Ŋ, Œ and the signs × and ÷), whose lower case is taken below.
constexpr char kLatin1[] = "aaaaaa*ceeeeiiiidnooooo*ouuuuy**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";
constexpr char kLatinExtendedA[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkk*llllllllllnnnnnnn**oooooo**rrrrrrssssssss"
    "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";

bool IsUpperLatinExtendedA(char32_t c) {
  if (c == 0x130 || c == 0x178) return true;
  if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return false;
  // Pairs begin on even code points, except in U+0139 to U+0148 and U+0179 to U+017E.
  const bool odd = (c & 1) != 0;
  return ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) ? odd : !odd;
}

CharKind AsciiKind(char32_t c) {
  if (c == ' ' || c == '\t') return CharKind::Space;
  if (c >= '0' && c <= '9') return CharKind::Digit;
  if (c >= 'a' && c <= 'z') return CharKind::Lower;
  if (c >= 'A' && c <= 'Z') return CharKind::Upper;
  if (c == '/' || c == ',' || c == ':' || c == ';' || c == '|') return CharKind::Delimiter;
  return CharKind::Symbol;
}

}  // namespace

FindChar FoldUnicode(char32_t c) {
  if (c < 0x80) {
    const CharKind kind = AsciiKind(c);
    if (kind == CharKind::Space) return {' ', kind};
    return {kind == CharKind::Upper ? c + 0x20 : c, kind};
  }
  if (c == 0xA0 || c == 0x3000) return {' ', CharKind::Space};
  if (c >= 0xC0 && c <= 0xFF) {
    if (c == 0xD7 || c == 0xF7) return {c, CharKind::Symbol};
    const CharKind kind = c < 0xDF ? CharKind::Upper : CharKind::Lower;
    const char base = kLatin1[c - 0xC0];
    if (base != '*') return {char32_t(base), kind};
    return {c == 0xC6 || c == 0xDE ? c + 0x20 : c, kind};
  }
  if (c >= 0x100 && c <= 0x17F) {
    const CharKind kind = IsUpperLatinExtendedA(c) ? CharKind::Upper : CharKind::Lower;
    const char base = kLatinExtendedA[c - 0x100];
    if (base != '*') return {char32_t(base), kind};
    return {kind == CharKind::Upper ? c + 1 : c, kind};
  }
  // Greek: capitals, and the accented vowels to their plain small letters.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return {c + 0x20, CharKind::Upper};
  switch (c) {
    case 0x386: return {0x3B1, CharKind::Upper};
    case 0x388: return {0x3B5, CharKind::Upper};
    case 0x389: return {0x3B7, CharKind::Upper};
    case 0x38A: return {0x3B9, CharKind::Upper};
    case 0x38C: return {0x3BF, CharKind::Upper};
    case 0x38E: return {0x3C5, CharKind::Upper};
    case 0x38F: return {0x3C9, CharKind::Upper};
    case 0x3AC: return {0x3B1, CharKind::Lower};
    case 0x3AD: return {0x3B5, CharKind::Lower};
    case 0x3AE: return {0x3B7, CharKind::Lower};
    case 0x3AF: return {0x3B9, CharKind::Lower};
    case 0x3CC: return {0x3BF, CharKind::Lower};
    case 0x3CD: return {0x3C5, CharKind::Lower};
    case 0x3CE: return {0x3C9, CharKind::Lower};
    case 0x3C2: return {0x3C3, CharKind::Lower};
    case 0x401: return {0x435, CharKind::Upper};  // Ё finds е
    case 0x451: return {0x435, CharKind::Lower};
    default: break;
  }
  if (c >= 0x3B1 && c <= 0x3C9) return {c, CharKind::Lower};
  // Cyrillic.
  if (c >= 0x410 && c <= 0x42F) return {c + 0x20, CharKind::Upper};
  if (c >= 0x400 && c <= 0x40F) return {c + 0x50, CharKind::Upper};
  if (c >= 0x430 && c <= 0x45F) return {c, CharKind::Lower};
  // Full-width forms of ASCII, as Japanese text often spells Latin letters.
  if (c >= 0xFF01 && c <= 0xFF5E) return FoldUnicode(c - 0xFEE0);
  if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x3001 && c <= 0x3003)) return {c, CharKind::Symbol};
  return {c, CharKind::Letter};
}

FindFold::FindFold(ULONG codePage) {
  if (codePage == 0) {
    ULONG cps[1] = {};
    ULONG written = 0;
    if (DosQueryCp(sizeof cps, cps, &written) == NO_ERROR) codePage = cps[0];
  }
  for (char32_t b = 0; b < 0x80; ++b) bytes_[b] = FoldUnicode(b);
  if (codePage == CP_UTF8) {
    page_ = Page::Utf8;
    return;
  }
  UCHAR ranges[172] = {};
  COUNTRYCODE cc{0, codePage};
  if (DosQueryDBCSEnv(sizeof ranges, &cc, reinterpret_cast<PCH>(ranges)) == NO_ERROR && (ranges[0] | ranges[1]) != 0) {
    page_ = Page::DoubleByte;
    for (std::size_t i = 0; i + 1 < sizeof ranges && (ranges[i] | ranges[i + 1]) != 0; i += 2)
      for (int b = ranges[i]; b <= ranges[i + 1]; ++b) lead_[std::size_t(b)] = true;
    // The other bytes of the page stand for themselves: never folded.
    for (char32_t b = 0x80; b < 0x100; ++b) bytes_[b] = {b, CharKind::Letter};
    return;
  }
  // A single-byte page: each byte as the character it is in that page.
  for (int b = 0x80; b < 0x100; ++b) {
    const char in[2] = {char(b), 0};
    unsigned char out[4] = {};
    const bool ok = WinCpTranslateString(NULLHANDLE, codePage, in, CP_UCS2, sizeof out, reinterpret_cast<PSZ>(out));
    bytes_[std::size_t(b)] = ok ? FoldUnicode(char32_t(out[0] | out[1] << 8)) : FindChar{char32_t(b), CharKind::Letter};
  }
}

void FindFold::Fold(std::string_view text, std::vector<FindChar> &out) const {
  out.clear();
  if (page_ == Page::Utf8) {
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x80) return FoldUtf8(text, out);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (lead_[b] && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      out.push_back({char32_t(b) << 8 | trail, CharKind::Letter});
      ++i;
      continue;
    }
    out.push_back(bytes_[b]);
  }
}

void FindFold::FoldUtf8(std::string_view text, std::vector<FindChar> &out) const {
  // Each byte gives at most one character: two bytes each, and the terminator.
  thread_local std::string units;
  thread_local std::string source;
  source.assign(text);
  units.resize(2 * text.size() + 2);
  WinCpTranslateString(NULLHANDLE, CP_UTF8, source.c_str(), CP_UCS2, ULONG(units.size()), units.data());
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    const char32_t c = char32_t(static_cast<unsigned char>(units[i]) | static_cast<unsigned char>(units[i + 1]) << 8);
    if (c == 0) break;
    out.push_back(FoldUnicode(c));
  }
}
