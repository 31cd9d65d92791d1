// Text translated between code pages: single-byte, double-byte, UTF-8 and
// UCS-2, whole characters only, with a substitute for what a page lacks.
#include <pm/dos.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  ULONG from;
  std::string text;
  ULONG to;
  ULONG room;
  std::string expected;  // up to and without the terminator
  BOOL ok;
};

TEST(WinCpTranslateString, TranslatesWholeCharacters) {
  using namespace std::string_literals;
  const Case cases[] = {
      {850, "\x82t\x82", 1208, 64, "\xC3\xA9t\xC3\xA9", TRUE},
      {1208, "\xC3\xA9", 850, 64, "\x82", TRUE},
      {1208, "\xC3\xA9\xE2\x82\xAC", CP_UCS2, 64, "\xE9\x00\xAC\x20"s, TRUE},
      // A Shift-JIS trail byte that is a backslash on its own belongs to its character.
      {932, "\x95\x5C\x83\x74", CP_UCS2, 64, "\x68\x88\xD5\x30"s, TRUE},
      {1208, "\xE6\x97\xA5!", 850, 64, "?!", TRUE},
      {1208, "\xFF", CP_UCS2, 64, "\xFD\xFF", TRUE},
      {1208, "a\xF0\x9F\x98\x80", CP_UCS2, 64, "a\x00\xFD\xFF"s, TRUE},
      {4242, "abc", 1208, 64, "", FALSE},
      {1208, "abc", 4242, 64, "", FALSE},
      {1208, "abc", 850, 3, "ab", FALSE},
      {850, "\x82", 1208, 2, "", FALSE},
  };
  for (const Case &c : cases) {
    char out[64];
    std::fill(std::begin(out), std::end(out), '\x55');
    const BOOL ok = WinCpTranslateString(NULLHANDLE, c.from, c.text.c_str(), c.to, c.room, out);
    const std::size_t end = c.to == CP_UCS2 ? 2 : 1;
    std::size_t n = 0;
    while (n + end <= sizeof out && std::string(out + n, end) != std::string(end, '\0')) n += end;
    EXPECT_EQ(ok, c.ok) << c.from << " -> " << c.to << ": " << c.text;
    EXPECT_EQ(std::string(out, n), c.expected) << c.from << " -> " << c.to << ": " << c.text;
  }
}

TEST(WinCpTranslateString, RefusesMissingBuffers) {
  char out[4] = "xyz";
  EXPECT_FALSE(WinCpTranslateString(NULLHANDLE, 850, nullptr, 1208, sizeof out, out));
  EXPECT_FALSE(WinCpTranslateString(NULLHANDLE, 850, "a", 1208, 0, out));
  EXPECT_EQ(out[0], 'x');
  EXPECT_FALSE(WinCpTranslateString(NULLHANDLE, 850, "a", CP_UCS2, 1, out));
}

}  // namespace
