/*
 * Checks how INI text becomes settings, from the line parser up to the queries programs make.
 * Strings handed straight to the parser pin the line rules; a fixture then writes a user and a
 * system profile into a scratch directory, points PM_USER_INI and PM_SYSTEM_INI at them and asks
 * through PrfQueryProfileInt. The remaining tests check which paths and platform settings the
 * environment selects. Environment variables belong to the whole process, so the tests change them
 * through ScopedEnv objects, and one declared later in a test overrides the fixture's.
 */
#include <pm/prf.h>

#include "base/profile.h"
#include "base/profile_ini.h"
#include "base/settings.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace {

using namespace std::string_literals;
using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

TEST(IniFile, ParsesSectionsKeysCommentsAndSkipsBadLines) {
  // The s suffix builds the string with its full length, so the zero byte in the Nul line is kept.
  // Converted from a plain literal, the text would end there and the Last line would never reach
  // the parser.
  const std::string text =
      "; a comment\r\n"
      "orphan=before any section\n"
      "[PM_ControlPanel]\r\n"
      "  LogoDisplayTime = 250 \r\n"
      "# another comment\n"
      "no equals sign here\n"
      "=no key\n"
      "Empty=\n"
      "[ PM_Drives ]\n"
      "C=/srv/c drive\n"
      "Path=a;b=c\n"
      "[broken\n"
      "Lost=1\n"
      "[PM_ControlPanel]\n"
      "Dup=first\n"
      "dup=second\n"
      "Nul=a\0b\n"
      "Last=no final line feed"s;
  pm::IniFile ini = pm::IniFile::Parse(text);

  // The optional tells a key that is there with an empty value (Empty=) from one that was not
  // stored.
  struct Case {
    const char *app, *key;
    std::optional<std::string> value;
  } cases[] = {
      {"PM_ControlPanel", "LogoDisplayTime", "250"},
      {"pm_controlpanel", "LOGODISPLAYTIME", "250"},  // names ignore case
      {"PM_ControlPanel", "Empty", ""},
      {"PM_Drives", "C", "/srv/c drive"},               // inner blanks kept, header trimmed
      {"PM_Drives", "Path", "a;b=c"},                   // only the first '=' splits
      {"PM_ControlPanel", "Dup", "second"},             // later duplicate wins, sections merge
      {"PM_ControlPanel", "Last", "no final line feed"},
      {"PM_ControlPanel", "orphan", std::nullopt},
      {"PM_Drives", "Lost", std::nullopt},              // a broken header swallows its lines
      {"PM_ControlPanel", "Nul", std::nullopt},
      {"PM_ControlPanel", "no equals sign here", std::nullopt},
      {"Missing", "C", std::nullopt},
  };
  for (const Case &c : cases) {
    auto got = ini.Find(c.app, c.key);
    SCOPED_TRACE(std::string(c.app) + "/" + c.key);
    // Must be an ASSERT: it ends the test before *c.value is read when a key is found that should
    // be absent.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.value);
    }
  }
}

TEST(IniFile, IgnoresOverlongLinesButKeepsTheRest) {
  // The value alone is kIniMaxLine characters long, so with "Long=" in front the line is five over
  // the limit.
  std::string text = "[A]\nLong=" + std::string(pm::kIniMaxLine, 'x') + "\nShort=1\n";
  pm::IniFile ini = pm::IniFile::Parse(text);
  EXPECT_FALSE(ini.Find("A", "Long"));
  EXPECT_EQ(ini.Find("A", "Short"), "1");
}

// Member order matters: dir must exist before the files are written into it, and the paths before
// the variables that carry them. Destruction runs backwards, so the variables go before the
// directory does.
class ProfileTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string user = dir.Write("user.ini", "[App]\nBoth=1\nUserOnly=2\n");
  // Both holds 10 here and 1 in the user file, so the number returned tells which file answered.
  // Big does not fit 32 bits, while Min is the lowest value that does.
  std::string system = dir.Write("system.ini", "[App]\nBoth=10\nSystemOnly=20\nText=abc\n"
                                               "Big=99999999999\nNeg=-42\nUnit=500ms\nMin=-2147483648\n"
                                               "Signs=--5\n");
  ScopedEnv userEnv{"PM_USER_INI", user};
  ScopedEnv systemEnv{"PM_SYSTEM_INI", system};
};

TEST_F(ProfileTest, IntegerLookUpOrderAndConversion) {
  // The default, -7, is held by no key, so getting it back means no usable number was found.
  // Leading digits are enough (500ms gives 500), but "--5" has none after a single sign. The
  // lowest LONG is written as a subtraction because 2147483648 does not fit a 32-bit int.
  struct Case {
    HINI hini;
    const char *key;
    LONG expected;
  } cases[] = {
      {HINI_PROFILE, "Both", 1},  // the user profile comes first
      {HINI_PROFILE, "UserOnly", 2},
      {HINI_PROFILE, "SystemOnly", 20},
      {HINI_PROFILE, "Missing", -7},
      {HINI_USERPROFILE, "SystemOnly", -7},
      {HINI_SYSTEMPROFILE, "Both", 10},
      {HINI_SYSTEMPROFILE, "UserOnly", -7},
      {0x12345678, "Both", -7},  // not a profile handle
      {HINI_PROFILE, "Text", -7},
      {HINI_PROFILE, "Big", -7},
      {HINI_PROFILE, "Neg", -42},
      {HINI_PROFILE, "Unit", 500},
      {HINI_PROFILE, "Min", -2147483647 - 1},
      {HINI_PROFILE, "Signs", -7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PrfQueryProfileInt(c.hini, "App", c.key, -7), c.expected);
  }
  EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, nullptr, "Both", -7), -7);
  EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "App", nullptr, -7), -7);
}

TEST_F(ProfileTest, MissingProfilesGiveTheDefault) {
  ScopedEnv u("PM_USER_INI", dir / "nope.ini");
  // A directory exists and can even be opened on POSIX systems, so this fails at a later point
  // than a missing file does.
  ScopedEnv s("PM_SYSTEM_INI", dir.path().string());  // a directory, not a file
  EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "App", "Both", 5), 5);
}

TEST_F(ProfileTest, AnEditedProfileIsReadAgain) {
  // This first query gives any kept copy of the file the chance to form. The new text is 20 bytes
  // against 24, so the size differs even if both writes share one timestamp.
  EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "App", "UserOnly", 0), 2);
  dir.Write("user.ini", "[App]\nUserOnly=3000\n");
  EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "App", "UserOnly", 0), 3000);
}

TEST_F(ProfileTest, OversizedProfileIsNotRead) {
  // Both=5 stands in the first 13 bytes and the filler brings the file to 13 over the limit. A
  // reader that merely cut the file short would answer 5, not the default.
  std::string big = "[App]\nBoth=5\n" + std::string(pm::kProfileMaxSize, ';');
  dir.Write("user.ini", big);
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "App", "Both", -1), -1);
}

TEST_F(ProfileTest, ConcurrentQueriesAgree) {
  std::vector<std::thread> threads;
  // The threads only count mismatches; the total is read after every join, so 800 queries give a
  // single result.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        if (PrfQueryProfileInt(HINI_PROFILE, "App", "SystemOnly", 0) != 20) ++wrong;
    });
  for (auto &th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(ProfilePaths, FollowTheEnvironment) {
  ScopedEnv u("PM_USER_INI", nullptr);
  ScopedEnv s("PM_SYSTEM_INI", nullptr);
  {
    ScopedEnv x("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(pm::UserProfilePath(), "/cfg/kliv/user.ini");
  }
  {
    // The XDG rules have relative paths ignored, so the lookup goes on to HOME.
    ScopedEnv x("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnv h("HOME", "/home/someone");
    EXPECT_EQ(pm::UserProfilePath(), "/home/someone/.config/kliv/user.ini");
  }
  // PM_USER_INI names the file itself; nothing is appended to it.
  ScopedEnv u2("PM_USER_INI", "/x/u.ini");
  EXPECT_EQ(pm::UserProfilePath(), "/x/u.ini");
}

TEST(ProfilePaths, TheSystemProfileIsTheFirstFoundAlongXdgConfigDirs) {
  ScratchDir dir;
  ScopedEnv s("PM_SYSTEM_INI", nullptr);
  std::string second = dir.Write("second/kliv/system.ini", "[App]\nKey=2\n");
  dir.Write("third/kliv/system.ini", "[App]\nKey=3\n");
  {
    // The relative entry and the empty one are passed over, first/ is absolute but holds no
    // profile, second/ has one and ends the search before third/.
    ScopedEnv x("XDG_CONFIG_DIRS", "relative:" + (dir / "first") + "::" + (dir / "second") + ":" + (dir / "third"));
    EXPECT_EQ(pm::SystemProfilePath(), second);
    EXPECT_EQ(PrfQueryProfileInt(HINI_SYSTEMPROFILE, "App", "Key", 0), 2);
  }
  {
    // None has one: the first folder is where it would be.
    ScopedEnv x("XDG_CONFIG_DIRS", "relative:" + (dir / "first"));
    EXPECT_EQ(pm::SystemProfilePath(), dir / "first/kliv/system.ini");
  }
  // The cast gives the list one element type. None of the three values offers an absolute folder,
  // so the standard one applies.
  for (const char *unset : {static_cast<const char *>(nullptr), "", "only/relative"}) {
    ScopedEnv x("XDG_CONFIG_DIRS", unset);
    EXPECT_EQ(pm::SystemProfilePath(), "/etc/xdg/kliv/system.ini");
  }
}

TEST_F(ProfileTest, PlatformSettingPrefersTheEnvironment) {
  // The fixture's user profile has no PM_Platform section, so the size can only come from this
  // file.
  dir.Write("system.ini", "[PM_Platform]\nScreen=800x600\n");
  {
    ScopedEnv e("PM_SCREEN", nullptr);
    EXPECT_EQ(pm::PlatformSetting("PM_SCREEN", "Screen"), "800x600");
  }
  {
    ScopedEnv e("PM_SCREEN", "");  // empty counts as unset
    EXPECT_EQ(pm::PlatformSetting("PM_SCREEN", "Screen"), "800x600");
  }
  ScopedEnv e("PM_SCREEN", "640x480");
  EXPECT_EQ(pm::PlatformSetting("PM_SCREEN", "Screen"), "640x480");
  EXPECT_FALSE(pm::PlatformSetting("PM_NOT_SET_ANYWHERE", "Nothing"));
}

}  // namespace
