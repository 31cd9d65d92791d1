#include "dos/cmdline.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Args = std::vector<std::string>;

constexpr std::array<bool, 256> kSingleByte{};

// The lead bytes of the double-byte Japanese page: 0x81-0x9F and 0xE0-0xFC.
std::array<bool, 256> JapaneseLeadBytes() {
  std::array<bool, 256> t{};
  for (int b = 0x81; b <= 0x9F; ++b) t[static_cast<std::size_t>(b)] = true;
  for (int b = 0xE0; b <= 0xFC; ++b) t[static_cast<std::size_t>(b)] = true;
  return t;
}

TEST(SplitProgramInputs, FollowsTheCRuntimeRule) {
  struct Case {
    const char *inputs;
    Args args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  and  trail  ", {"lead", "and", "trail"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"unterminated rest", {"unterminated rest"}},
      {"\\\"", {"\""}},                       // \"  -> a literal quote
      {"a\\\\\"b c\"", {"a\\b c"}},           // 2 backslashes + quote: one backslash, quote acts
      {"a\\\\\\\"b", {"a\\\"b"}},             // 3 backslashes + quote: one backslash, literal quote
      {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},  // backslashes not before a quote stay
      {"tail\\\\", {"tail\\\\"}},
      {"\"C:\\Program Files\\\\\" next", {"C:\\Program Files\\", "next"}},
      {"; | & > $(rm -rf x) `id`", {";", "|", "&", ">", "$(rm", "-rf", "x)", "`id`"}},
      {"line\nbreak", {"line\nbreak"}},
  };
  for (const Case &c : cases) EXPECT_EQ(pm::SplitProgramInputs(c.inputs, kSingleByte), c.args) << c.inputs;
}

// A trail byte 0x5C (the second byte of characters such as \x95\x5C) is no
// backslash: it escapes no quote. Real backslashes after such a character still do.
TEST(SplitProgramInputs, TrailBytesAreNeverEscapes) {
  struct Case {
    const char *inputs;
    Args args;
  } cases[] = {
      {"\"C:\\\x95\x5C\" next", {"C:\\\x95\x5C", "next"}},
      {"\x95\x5C\"a b\"", {"\x95\x5C" "a b"}},
      {"\x95\x5C\\\"q", {"\x95\x5C\"q"}},
      {"\x95\x5C\\\\\"a b\"", {"\x95\x5C\\a b"}},
      {"\x81\x40 x", {"\x81\x40", "x"}},
      {"end\x95", {"end\x95"}},
  };
  const std::array<bool, 256> japanese = JapaneseLeadBytes();
  for (const Case &c : cases) EXPECT_EQ(pm::SplitProgramInputs(c.inputs, japanese), c.args) << c.inputs;
  // In a single-byte page the same bytes are two characters, and the backslash acts.
  EXPECT_EQ(pm::SplitProgramInputs("\"C:\\\x95\x5C\" next", kSingleByte), (Args{"C:\\\x95\" next"}));
}

}  // namespace
