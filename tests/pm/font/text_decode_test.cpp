#include "gpi/text_decode.h"

#include "dos/codepage.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pm {

void PrintTo(const DecodedChar &d, std::ostream *os) {
  *os << "U+" << std::hex << static_cast<std::uint32_t>(d.c) << std::dec << "@" << d.offset << "/" << d.length;
}

namespace {

struct DecodeCase {
  ULONG codePage;
  const char *iconvName;
  std::string bytes;
  std::vector<DecodedChar> expected;
};

TEST(TextDecode, CodePagesGiveTheirCharactersWithTheirBytes) {
  const DecodeCase cases[] = {
      {437, "IBM437", "A\x82\xDB", {{'A', 0, 1}, {0xE9, 1, 1}, {0x2588, 2, 1}}},
      {850, "IBM850", "\x82\x9D\xD5", {{0xE9, 0, 1}, {0xD8, 1, 1}, {0x131, 2, 1}}},
      // Double-byte characters are one character of two bytes; the single-byte
      // katakana and ASCII around them stay single.
      {932, "IBM-943", "a\x82\xA0\xB1\x88\x9F", {{'a', 0, 1}, {0x3042, 1, 2}, {0xFF71, 3, 1}, {0x4E9C, 4, 2}}},
      // A lead byte at the end, or before a byte that cannot follow it.
      {932, "IBM-943", "\x82", {{kReplacementChar, 0, 1}}},
      {932, "IBM-943", "\x82\x20x", {{kReplacementChar, 0, 1}, {' ', 1, 1}, {'x', 2, 1}}},
      {1208, "UTF-8", "a\xC3\xA9\xE4\xBA\x9C\xF0\x9F\x98\x80", {{'a', 0, 1}, {0xE9, 1, 2}, {0x4E9C, 3, 3}, {0x1F600, 6, 4}}},
      // Malformed UTF-8: each bad byte is one replacement, nothing more is eaten.
      {1208, "UTF-8", "\xC3(", {{kReplacementChar, 0, 1}, {'(', 1, 1}}},
      {1208, "UTF-8", "\xC0\xAF", {{kReplacementChar, 0, 1}, {kReplacementChar, 1, 1}}},
      {1208, "UTF-8", "\xED\xA0\x80", {{kReplacementChar, 0, 1}, {kReplacementChar, 1, 1}, {kReplacementChar, 2, 1}}},
      {1208, "UTF-8", "\xF4\x90\x80\x80", {{kReplacementChar, 0, 1}, {kReplacementChar, 1, 1}, {kReplacementChar, 2, 1}, {kReplacementChar, 3, 1}}},
      {1208, "UTF-8", "\xE4\xBA", {{kReplacementChar, 0, 2}}},  // the start of a character, cut short: one
      // A code page that the host does not know reads as ISO 8859-1.
      {9999, "NO-SUCH-CHARSET", "A\xE9", {{'A', 0, 1}, {0xE9, 1, 1}}},
  };
  for (const DecodeCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.codePage << " " << testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeText(c.bytes, c.codePage, c.iconvName), c.expected);
  }
}

TEST(TextDecode, EveryByteIsAccountedFor) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (auto [cp, name] : {std::pair<ULONG, const char *>{437, "IBM437"}, {932, "IBM-943"}, {1208, "UTF-8"}}) {
    std::vector<DecodedChar> chars = DecodeText(all, cp, name);
    std::uint32_t next = 0;
    for (const DecodedChar &d : chars) {
      ASSERT_EQ(d.offset, next) << cp;
      next += d.length;
    }
    EXPECT_EQ(next, all.size()) << cp;
  }
}

TEST(TextDecode, ThreadsShareTheConverters) {
  const std::string text = "\x82\xA0\x88\x9F\x93\xFA\x96\x7B";
  std::vector<std::thread> threads;
  std::vector<char> ok(8);  // one byte each: threads write their own
  for (std::size_t t = 0; t < ok.size(); ++t) {
    threads.emplace_back([&, t] {
      bool good = true;
      for (int i = 0; i < 200; ++i) good = good && DecodeText(text, 932, "IBM-943").size() == 4;
      ok[t] = good;
    });
  }
  for (std::thread &t : threads) t.join();
  for (char good : ok) EXPECT_TRUE(good);
}

TEST(TextDecode, ProcessTextIsReadInTheProcessCodePage) {
  // The process code page is fixed at its first use; CTest runs each test in a process of its own.
  setenv("PM_CODEPAGE", "932", 1);
  if (ProcessCodePage() != 932) GTEST_SKIP() << "code page already fixed at " << ProcessCodePage();
  std::vector<DecodedChar> chars = DecodeProcessText("A\x82\xA0");
  EXPECT_EQ(chars, (std::vector<DecodedChar>{{'A', 0, 1}, {0x3042, 1, 2}}));
}

}  // namespace
}  // namespace pm
