// The host's rules for names in data files, in the one place every user asks.
#include "content/names.h"
#include "dbcs/dbcs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Names : public ::testing::Test {
 protected:
  // The double-byte table is shared by the whole process, so the lead bytes set by one test would
  // change how later tests split names.
  void TearDown() override {
    static const UCHAR none[] = {0, 0};
    BuildDbcsTable(none, sizeof none);
  }
};

TEST_F(Names, AbsoluteBaseAndDirectory) {
  static const UCHAR sjis[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  ASSERT_EQ(BuildDbcsTable(sjis, sizeof sjis), 1);
  struct Case {
    const char *name;
    bool driveOrNetwork, absolute;
    const char *base;
  } cases[] = {
      {"C:\\apps\\x.exe", true, true, "x.exe"},
      {"c:x.exe", true, true, "c:x.exe"},
      {"\\\\server\\share\\x.ico", true, true, "x.ico"},
      {"\\apps\\x.ico", false, false, "x.ico"},
      {"/usr/bin/x", false, true, "x"},
      {"icons/x.ico", false, false, "x.ico"},
      {"icons\\sub/x.ico", false, false, "x.ico"},
      {"x.ico", false, false, "x.ico"},
      {"", false, false, ""},
      {"dir\\", false, false, ""},
      // The trail byte 0x5C of a double-byte character is no separator.
      {"dir\\\x95\x5C.ico", false, false, "\x95\x5C.ico"},
  };
  // A drive letter makes a name absolute even without a separator, and "c:x.exe" is then its own
  // base name. One leading backslash makes a name neither kind, while a leading slash makes it
  // absolute only.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDriveOrNetworkName(c.name) != FALSE, c.driveOrNetwork);
    EXPECT_EQ(IsAbsoluteName(c.name) != FALSE, c.absolute);
    EXPECT_STREQ(BaseNameOf(c.name), c.base);
    const std::string name = c.name;
    // The directory keeps its closing separator, so the two parts join back into the name without
    // adding one.
    EXPECT_EQ(DirectoryOf(c.name) + c.base, name);
  }
}

TEST_F(Names, JoinNameFitsOrLeavesTheBufferEmpty) {
  char buf[8] = "xxxxxxx";
  EXPECT_TRUE(JoinName(buf, sizeof buf, "abc/", "def"));
  EXPECT_STREQ(buf, "abc/def");
  // The joined name would need nine bytes with its terminator. The buffer is emptied, so no
  // shortened name is left to be used by mistake.
  EXPECT_FALSE(JoinName(buf, sizeof buf, "abc/", "defg"));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(JoinName(buf, sizeof buf, "abcdefgh", ""));
  EXPECT_TRUE(JoinName(buf, sizeof buf, {}, ""));
}

}  // namespace
