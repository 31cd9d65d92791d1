/*
 * Runs the mc_ string functions over tables of short inputs, under a single-byte page and under
 * code page 932, where one character may take two bytes. The page lives in a global table, so each
 * case selects it before calling the function. mc_strtok also remembers its position between calls
 * and writes into the string, which is why it gets a fresh writable buffer each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbcs_test_pages.h"

namespace {

// A buffer of exactly the string and its terminator, so that a read past the
// terminator shows under the address sanitizer.
std::vector<char> Exact(const std::string &s) {
  // A std::string may have spare room behind its terminator, where a read too far would go
  // unnoticed.
  std::vector<char> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

std::vector<std::string> AllTokens(char *s, const char *delims) {
  std::vector<std::string> tokens;
  for (char *t = mc_strtok(s, delims); t != nullptr; t = mc_strtok(nullptr, delims)) tokens.emplace_back(t);
  return tokens;
}

struct TokCase {
  TestPage page;
  const char *what;
  std::string input;
  const char *delims;
  std::vector<std::string> tokens;
};

// Delimiters are read as characters too. The set \x81\x40 is one delimiter, so \x81\x41 with the
// same lead byte does not split. In the set "\x81 " the blank is the trail byte of a pair, so the
// plain blank in the input is no delimiter. A lead byte right before the terminator counts as a
// single character.
TEST(McStrtok, SplitsByCharactersOfTheCodePage) {
  const TokCase cases[] = {
      {TestPage::SingleByte, "runs of blanks", "  word  second", " ", {"word", "second"}},
      {TestPage::SingleByte, "keyword set", "TITLE = \"My Title\"", " =\"", {"TITLE", "My", "Title"}},
      {TestPage::SingleByte, "tab is no blank", "\tTITLE x", " ", {"\tTITLE", "x"}},
      {TestPage::SingleByte, "only delimiters", "   ", " ", {}},
      {TestPage::SingleByte, "empty string", "", " ", {}},
      {TestPage::SingleByte, "bytes over 0x7F are single", "\x81 \x82", " ", {"\x81", "\x82"}},
      {TestPage::Cp932, "trail byte equal to blank", "\x81\x20x \x82\x20", " ", {"\x81\x20x", "\x82\x20"}},
      {TestPage::Cp932, "trail byte equal to quote", "\"\x81\"\" b", "\"", {"\x81\"", " b"}},
      {TestPage::Cp932, "trail byte equal to backslash", "a\x81\\b\\c", "\\", {"a\x81\\b", "c"}},
      {TestPage::Cp932,
       "double-byte delimiter",
       "\x81\x40"
       "ab\x81\x40\x81\x40"
       "cd",
       "\x81\x40",
       {"ab", "cd"}},
      {TestPage::Cp932,
       "double-byte delimiter needs its trail",
       "a\x81\x41"
       "b",
       "\x81\x40",
       {"a\x81\x41"
        "b"}},
      {TestPage::Cp932, "a lead byte in the set pairs with the next byte", "a\x81x b", "\x81 ", {"a\x81x b"}},
      {TestPage::Cp932, "lead byte at the end of the string", "ab \x81", " ", {"ab", "\x81"}},
      {TestPage::Cp932, "lead byte at the end of the delimiters", "a b", " \x81", {"a", "b"}},
  };
  for (const TokCase &c : cases) {
    SCOPED_TRACE(std::string(TestPageName(c.page)) + ": " + c.what);
    UseTestPage(c.page);
    std::vector<char> buf = Exact(c.input);
    EXPECT_EQ(AllTokens(buf.data(), c.delims), c.tokens);
    // The exhausted tokenizer stays exhausted.
    EXPECT_EQ(mc_strtok(nullptr, c.delims), nullptr);
  }
}

TEST(McStrtok, EndsTokensInPlaceAndConsumesOneDelimiter) {
  UseTestPage(TestPage::Cp932);
  // The literal is split because c and d are hex digits and would otherwise be read as part of the
  // \x40 escape.
  std::vector<char> buf = Exact(
      "ab\x81\x40\x81\x40"
      "cd");
  char *first = mc_strtok(buf.data(), "\x81\x40");
  ASSERT_EQ(first, buf.data());
  // Only the lead byte of the delimiter is overwritten.
  EXPECT_EQ(std::string(buf.data(), 6), std::string("ab\0\x40\x81\x40", 6));
  // The first call used up the pair at offsets 2 and 3; this one skips the pair at 4 and 5, so the
  // token starts at 6.
  char *second = mc_strtok(nullptr, "\x81\x40");
  EXPECT_EQ(second, buf.data() + 6);
}

TEST(McStrtok, EmptyDelimiterSetReturnsTheRestAndForgetsThePosition) {
  UseTestPage(TestPage::SingleByte);
  std::vector<char> buf = Exact("one two three");
  EXPECT_STREQ(mc_strtok(buf.data(), " "), "one");
  // With no delimiter to stop at, the token runs to the terminator, and nothing is left for the
  // next call.
  EXPECT_STREQ(mc_strtok(nullptr, ""), "two three");
  EXPECT_EQ(mc_strtok(nullptr, " "), nullptr);
}

TEST(McStrtok, OnlyDelimitersLeaveTheStringUnchanged) {
  UseTestPage(TestPage::SingleByte);
  std::vector<char> buf = Exact(" = ");
  EXPECT_EQ(mc_strtok(buf.data(), " ="), nullptr);
  // A zero is written only to end a token, and there was none here.
  EXPECT_STREQ(buf.data(), " = ");
  EXPECT_EQ(mc_strtok(nullptr, " ="), nullptr);
}

TEST(McStrtok, NewStringReplacesTheSavedPosition) {
  UseTestPage(TestPage::SingleByte);
  std::vector<char> a = Exact("a1 a2 a3");
  std::vector<char> b = Exact("b1 b2");
  EXPECT_STREQ(mc_strtok(a.data(), " "), "a1");
  // The position in a is given up, so a2 and a3 are not returned by the calls that follow.
  EXPECT_STREQ(mc_strtok(b.data(), " "), "b1");
  EXPECT_STREQ(mc_strtok(nullptr, " "), "b2");
  EXPECT_EQ(mc_strtok(nullptr, " "), nullptr);
}

struct ChrCase {
  TestPage page;
  const char *what;
  std::string input;
  int c;
  int first;  // offset, or -1 for none
  int last;
};

TEST(McStrchr, FindsWholeCharactersOnly) {
  const ChrCase cases[] = {
      {TestPage::SingleByte, "path separators", "a\\b\\c", '\\', 1, 3},
      {TestPage::SingleByte, "absent", "abc", 'x', -1, -1},
      {TestPage::SingleByte, "zero finds the terminator", "abc", 0, 3, 3},
      {TestPage::SingleByte, "zero in the empty string", "", 0, 0, 0},
      {TestPage::SingleByte, "higher bits ignored", "xA", 0x1241, 1, 1},
      {TestPage::SingleByte, "byte over 0x7F",
       "a\x81"
       "b\x81",
       0x81, 1, 3},
      {TestPage::Cp932, "trail backslash is not a backslash", "\x81\\x\\\x81\\", '\\', 3, 3},
      {TestPage::Cp932, "only trail backslashes", "\x81\\\x82\\", '\\', -1, -1},
      {TestPage::Cp932, "trail quote is not a quote", "\x81\"\"", '"', 2, 2},
      {TestPage::Cp932, "trail blank is not a blank", "\x81 a b", ' ', 3, 3},
      {TestPage::Cp932, "double-byte character", "a\x81\\b\x81\\", 0x815C, 1, 4},
      {TestPage::Cp932, "double-byte character is not two bytes at an odd place", "\x82\x81\\", 0x815C, -1,
       -1},
      {TestPage::Cp932, "lead byte searched as a single byte", "a\x81", 0x81, -1, -1},
      {TestPage::Cp932, "lead byte at the end", "ab\x81", 'b', 1, 1},
      {TestPage::Cp932, "lead byte at the end, zero", "ab\x81", 0, 3, 3},
  };
  for (const ChrCase &c : cases) {
    SCOPED_TRACE(std::string(TestPageName(c.page)) + ": " + c.what);
    UseTestPage(c.page);
    std::vector<char> buf = Exact(c.input);
    char *first = mc_strchr(buf.data(), c.c);
    char *last = mc_strrchr(buf.data(), c.c);
    // The offset is taken only from a found pointer, since subtracting from null is undefined.
    EXPECT_EQ(first == nullptr ? -1 : first - buf.data(), c.first);
    EXPECT_EQ(last == nullptr ? -1 : last - buf.data(), c.last);
  }
}

struct CmpCase {
  TestPage page;
  std::string a;
  std::string b;
  int expected;
};

// Letters are folded to lower case: A sorts after _ because a (0x61) is above 0x5F, while A (0x41)
// is below it. Bytes over 0x7F and trail bytes are not folded, so \x81 A and \x81 a differ under
// 932 yet are equal on the single-byte page. Bytes compare as unsigned, which puts \x81 after a.
TEST(McStricmp, OrdersWithoutRegardToCaseOfSingleBytes) {
  const CmpCase cases[] = {
      {TestPage::SingleByte, "abc", "ABC", 0},
      {TestPage::SingleByte, "a", "B", -1},
      {TestPage::SingleByte, "a", "z", -1},
      {TestPage::SingleByte, "z", "a", 1},
      {TestPage::SingleByte, "A", "_", 1},
      {TestPage::SingleByte, "ab", "abc", -1},
      {TestPage::SingleByte, "abc", "ab", 1},
      {TestPage::SingleByte, "", "", 0},
      {TestPage::SingleByte, "ICON.ICO", "icon.ico", 0},
      {TestPage::SingleByte, "\xC4", "\xE4", -1},
      {TestPage::SingleByte,
       "\x81"
       "A",
       "\x81"
       "a",
       0},
      {TestPage::Cp932,
       "\x81"
       "A",
       "\x81"
       "a",
       -1},
      {TestPage::Cp932,
       "\x81"
       "aX",
       "\x81"
       "ax",
       0},
      {TestPage::Cp932,
       "X\x81"
       "A",
       "x\x81"
       "A",
       0},
      {TestPage::Cp932, "\x81",
       "\x81"
       "A",
       -1},
      {TestPage::Cp932,
       "\x81"
       "A",
       "a", 1},
  };
  for (const CmpCase &c : cases) {
    SCOPED_TRACE(std::string(TestPageName(c.page)) + ": \"" + c.a + "\" vs \"" + c.b + "\"");
    UseTestPage(c.page);
    std::vector<char> a = Exact(c.a);
    std::vector<char> b = Exact(c.b);
    EXPECT_EQ(mc_stricmp(a.data(), b.data()), c.expected);
  }
}

// The result is the longest length within the limit that ends on a character boundary. Four bytes
// \x81 form pairs ending at 2 and 4, so a limit of 3 gives 2.
TEST(McFitlen, CutsBetweenCharactersOnly) {
  const struct {
    TestPage page;
    const char *what;
    std::string input;
    std::size_t limit, expected;
  } cases[] = {
      {TestPage::SingleByte, "short enough", "abc", 5, 3},
      {TestPage::SingleByte, "cut at the limit", "abcdef", 4, 4},
      {TestPage::SingleByte, "limit 0", "abc", 0, 0},
      {TestPage::SingleByte, "high bytes are single", "a\x81\x40", 2, 2},
      {TestPage::Cp932, "pair straddling the limit is left out", "a\x81\x40", 2, 1},
      {TestPage::Cp932, "pair ending at the limit is kept", "a\x81\x40z", 3, 3},
      {TestPage::Cp932, "trail byte equal to a lead byte", "\x81\x81\x81\x81", 3, 2},
      {TestPage::Cp932, "lone lead byte at the end stands alone", "ab\x81", 3, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(TestPageName(c.page)) + ": " + c.what);
    UseTestPage(c.page);
    EXPECT_EQ(mc_fitlen(c.input.data(), c.input.size(), c.limit), c.expected);
  }
  // Only the given bytes count: a lead byte last of them does not reach past them.
  UseTestPage(TestPage::Cp932);
  // Looking at the fourth byte would make a pair ending at 4, and the answer would be 2 instead of
  // 3.
  EXPECT_EQ(mc_fitlen("ab\x81\x40", 3, 3), 3u);
}

}  // namespace
