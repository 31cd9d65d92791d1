// The one UTF-8 decoder: text typed on the host, text drawn in the UTF-8 code
// page. Malformed input is replaced as Unicode recommends, one U+FFFD for each
// maximal start of a well-formed sequence (so a cut-short character is one
// replacement, a stray or impossible byte another), and never loses its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

inline constexpr char32_t kUtf8Replacement = 0xFFFD;

struct Utf8Char {
  char32_t value;       // the character, or kUtf8Replacement
  std::uint32_t length;  // the bytes it takes, at least 1
  bool valid;
};

// The character at the start of bytes, which must not be empty.
Utf8Char DecodeUtf8Char(std::string_view bytes);

// Appends c in UTF-8; a surrogate or a value past U+10FFFF as U+FFFD.
void AppendUtf8(std::string &out, char32_t c);

}  // namespace pm
