#include "dos/utf8.h"

namespace pm {

Utf8Char DecodeUtf8Char(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char first = at(0);
  if (first < 0x80) return Utf8Char{first, 1, true};
  std::uint32_t length;
  char32_t c;
  // The second byte's range excludes overlong forms, surrogates and values
  // past U+10FFFF, so that every byte taken belongs to a possible character.
  unsigned char low = 0x80, high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2, c = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, c = first & 0x0F;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, c = first & 0x07;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return Utf8Char{kUtf8Replacement, 1, false};
  }
  for (std::uint32_t i = 1; i < length; ++i) {
    const bool fits = i < bytes.size() && at(i) >= (i == 1 ? low : 0x80) && at(i) <= (i == 1 ? high : 0xBF);
    if (!fits) return Utf8Char{kUtf8Replacement, i, false};
    c = (c << 6) | (at(i) & 0x3F);
  }
  return Utf8Char{c, length, true};
}

}  // namespace pm
