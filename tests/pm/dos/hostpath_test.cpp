/*
 * Checks how names written with drives, backslashes and any letter case are turned into paths that
 * exist on the host, and that DosOpenStream opens files through the same mapping. The fixture
 * builds a small tree in a scratch directory and points the profile variables at files that map
 * drives into it. Several tests change the tree between two lookups of one name, so an answer that
 * has gone stale is noticed.
 */
#include <pm/dos.h>

#include "dos/codepage.h"
#include "dos/hostpath.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

// Members are initialised in the order they are declared: root needs dir, and both profiles need
// root, so that order must stay.
class HostPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Data/Icons/Tool.ICO", "icon");
    dir.Write("Data/notes.txt", "notes");
    // Two names that differ only in case make the choice between candidates testable; this needs a
    // file system that tells them apart.
    dir.Write("Mixed/ab", "lower");
    dir.Write("Mixed/AB", "upper");
  }
  ScratchDir dir;
  std::string root = dir.path().string();
  ScopedEnv user{"PM_USER_INI", dir.Write("user.ini", "[PM_Drives]\nD=" + root + "/Data/\nE=\n")};
  // C is configured only here and D only in the user profile, so the tests using both drives show
  // that both files are consulted.
  ScopedEnv system{"PM_SYSTEM_INI", dir.Write("system.ini", "[PM_Drives]\nC=" + root + "\n")};
  // In a single-byte page a backslash can't be the second half of a character, so it separates
  // wherever it stands.
  ScopedEnv codepage{"PM_CODEPAGE", "850"};
};

TEST_F(HostPathTest, MapsSeparatorsDrivesAndCase) {
  struct Case {
    std::string name;
    std::optional<std::string> path;
  } cases[] = {
      {root + "/Data/Icons/Tool.ICO", root + "/Data/Icons/Tool.ICO"},  // exact names stay
      {root + "\\DATA\\icons\\tool.ico", root + "/Data/Icons/Tool.ICO"},
      {"C:\\data\\NOTES.TXT", root + "/Data/notes.txt"},
      {"c:/Data/notes.txt", root + "/Data/notes.txt"},                 // drive letters ignore case
      {"D:\\icons\\TOOL.ico", root + "/Data/Icons/Tool.ICO"},          // trailing '/' in the map
      {"D:notes.txt", root + "/Data/notes.txt"},
      {"C:\\", root + "/"},
      {root + "/data/missing/Tool.ico", root + "/Data/missing/Tool.ico"},  // the rest as written
      {root + "/DATA/New.txt", root + "/Data/New.txt"},
      {root + "/Mixed/Ab", root + "/Mixed/AB"},  // several candidates: the first in byte order
      {root + "/Mixed/ab", root + "/Mixed/ab"},
      {root + "/data/./Icons/../notes.TXT", root + "/Data/./Icons/../notes.txt"},
      {"F:\\anything", std::nullopt},  // drive not configured
      {"E:\\anything", std::nullopt},  // configured as empty
      {"", ""},
  };
  // For C:\data\NOTES.TXT the drive gives root, then data is matched to Data and NOTES.TXT to
  // notes.txt. From the first part without a match on, the rest is kept as written.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pm::MapHostPath(c.name), c.path);
  }
}

TEST_F(HostPathTest, RelativeNamesStayRelative) {
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(pm::MapHostPath("data\\ICONS\\tool.ico"), "Data/Icons/Tool.ICO");
  EXPECT_EQ(pm::MapHostPath("nothing/here"), "nothing/here");
  std::filesystem::current_path(old);
}

TEST_F(HostPathTest, RenamedFileIsFoundAgain) {
  // This first lookup gives the mapping a chance to remember the old name; the one after the
  // rename must not return it.
  EXPECT_EQ(pm::MapHostPath(root + "/data/NOTES.txt"), root + "/Data/notes.txt");
  std::filesystem::rename(dir / "Data/notes.txt", dir / "Data/Notes.Txt");
  EXPECT_EQ(pm::MapHostPath(root + "/data/NOTES.txt"), root + "/Data/Notes.Txt");
}

TEST_F(HostPathTest, FileCreatedAfterAMissIsFound) {
  // The miss comes first on purpose: having found nothing must not hide the file written next.
  EXPECT_EQ(pm::MapHostPath(root + "/data/LATE.txt"), root + "/Data/LATE.txt");
  dir.Write("Data/late.TXT", "x");
  EXPECT_EQ(pm::MapHostPath(root + "/data/LATE.txt"), root + "/Data/late.TXT");
}

TEST_F(HostPathTest, DoubleByteTrailBackslashIsNoSeparator) {
  // In code page 932, 0x95 0x5C is one character whose second byte is a backslash.
  ScopedEnv cp("PM_CODEPAGE", "932");
  if (pm::ProcessCodePage() != 932) GTEST_SKIP() << "the process code page was fixed earlier";
  std::string name = root + "/\x95\\.txt";
  EXPECT_EQ(pm::MapHostPath(name), name);
  // Of the three backslashes the first and the last separate and become '/', while the middle one
  // belongs to the character begun by 0x95 and stays.
  EXPECT_EQ(pm::MapHostPath(root + "\\\x95\\\\x"), root + "/\x95\\/x");
}

TEST_F(HostPathTest, OpenStreamMapsAndIsNotInherited) {
  std::FILE *f = DosOpenStream("C:\\DATA\\Notes.Txt", "r");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "notes");
  // The close-on-exec flag keeps the stream's descriptor out of programs started later.
  int flags = ::fcntl(::fileno(f), F_GETFD);
  EXPECT_TRUE(flags & FD_CLOEXEC);
  std::fclose(f);

  // The file doesn't exist yet: its directory is matched to Data, and the new name is used as
  // written.
  f = DosOpenStream("C:\\data\\written.bin", "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(::fcntl(::fileno(f), F_GETFD) & FD_CLOEXEC);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(dir / "Data/written.bin"));
}

TEST_F(HostPathTest, OpenStreamFailures) {
  // A name that can't be mapped or found gives ENOENT, a directory opened for writing EISDIR, and
  // a null name or an empty or overlong mode EINVAL.
  struct Case {
    const char *name, *mode;
    int err;
  } cases[] = {
      {"Z:\\unmapped.txt", "r", ENOENT},
      {"C:\\no\\such.txt", "r", ENOENT},
      {"C:\\Data", "w", EISDIR},
      {"C:\\Data\\notes.txt", "", EINVAL},
      {"C:\\Data\\notes.txt", "rrrrrrrrrrrrrrrrrrrrrrrr", EINVAL},
      {nullptr, "r", EINVAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // Cleared first, so a value left by the previous case can't satisfy the check.
    errno = 0;
    EXPECT_EQ(DosOpenStream(c.name, c.mode), nullptr);
    EXPECT_EQ(errno, c.err);
  }
}

}  // namespace
