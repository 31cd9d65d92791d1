// Typed and injected text reaches the window system as whole characters,
// and broken bytes cannot make it lose its place.
#include "display/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string bytes;
    std::vector<ULONG> chars;
  };
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA4", {0xE4}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                      // cut short at the end
      {"\xE2\x82x", {0xFFFD, 'x'}},            // cut short before a plain byte
      {"\x80z", {0xFFFD, 'z'}},                // stray continuation byte
      // No character starts so: one replacement for each byte.
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
      {"\xFF", {0xFFFD}},
  };
  for (const Case &c : cases) EXPECT_EQ(pm::DecodeUtf8(c.bytes), c.chars) << c.bytes;
}

}  // namespace
