// Text made comparable for finding: each character of a code page becomes a
// key that ignores case and, where the page spells letters with accents, the
// accents too (é finds e), with its kind, which tells where words begin. A
// double-byte character is one key: half of one never matches anything.
#pragma once

#include <pm/types.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

enum class CharKind : std::uint8_t {
  Space,      // blank, tab
  Delimiter,  // / , : ; |
  Symbol,     // other punctuation and signs
  Digit,
  Lower,
  Upper,
  Letter,  // a letter without case: kana, ideographs, a double-byte character
};

struct FindChar {
  char32_t key;
  CharKind kind;
};

inline bool IsWordChar(CharKind k) { return k >= CharKind::Digit; }

class FindFold {
 public:
  // For text in codePage (0: the process code page).
  explicit FindFold(ULONG codePage = 0);

  // The characters of text, into out (emptied first).
  void Fold(std::string_view text, std::vector<FindChar> &out) const;

 private:
  enum class Page { SingleByte, DoubleByte, Utf8 };
  void FoldUtf8(std::string_view text, std::vector<FindChar> &out) const;

  Page page_ = Page::SingleByte;
  std::array<FindChar, 256> bytes_{};  // what each byte is on its own
  std::array<bool, 256> lead_{};       // begins a double-byte character
};

// The key and kind of a Unicode character.
FindChar FoldUnicode(char32_t c);
