// Text bytes in a code page, decoded to code points before glyph lookup, each
// character remembering the bytes it came from (for counts and mnemonics).
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct DecodedChar {
  char32_t c;
  std::uint32_t offset;  // first byte in the text
  std::uint32_t length;  // bytes of the character: 1 to 4

  bool operator==(const DecodedChar &) const = default;
};

// The character shown for bytes that the code page does not define.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes text of code page codePage whose iconv name is iconvName.
// Undefined bytes become kReplacementChar one byte at a time, so nothing is
// lost from the count; a code page that iconv does not know is read as
// ISO 8859-1. Thread-safe; the converters are kept per code page.
std::vector<DecodedChar> DecodeText(std::string_view bytes, ULONG codePage, const std::string &iconvName);

// Decodes in the process code page.
std::vector<DecodedChar> DecodeProcessText(std::string_view bytes);

}  // namespace pm
