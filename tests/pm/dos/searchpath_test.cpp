/*
 * Runs DosSearchPath and DosSetCurrentDir against a real directory tree. The fixture builds the
 * tree, maps drive K to its root through a user profile and moves the process into cur/; the
 * Search helper then makes a call and checks that it stayed inside its buffer. The working
 * directory is shared by the whole process, so it is saved first and put back in TearDown, before
 * the tree is destroyed.
 */
#include <pm/dos.h>

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

class SearchPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two tools differ only in the case of one letter, so the path found shows which directory
    // matched. Drive Q is left unmapped on purpose.
    dir.Write("one/Tool.exe", "1");
    dir.Write("two/tool.exe", "2");
    dir.Write("two/only2", "2");
    std::filesystem::create_directories(dir / "three/adir");
    dir.Write("cur/here.txt", "c");
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir / "cur");
  }
  void TearDown() override { std::filesystem::current_path(old); }

  APIRET Search(ULONG flag, const std::string &list, const char *name, std::string *found, ULONG cb = 1024) {
    // One byte more than the callee is told about, all set to 0x55, so a write past the end shows
    // in the last one. The text is read up to the first zero byte, so the callee has to terminate
    // the buffer on failure too.
    std::vector<BYTE> buf(cb + 1, 0x55);
    APIRET rc = DosSearchPath(flag, list.c_str(), name, buf.data(), cb);
    EXPECT_EQ(buf[cb], 0x55) << "wrote past the buffer";
    *found = reinterpret_cast<const char *>(buf.data());
    return rc;
  }

  // root is built from dir, and the user profile from both, so this order must stay.
  ScratchDir dir;
  std::filesystem::path old;
  std::string root = dir.path().string();
  ScopedEnv user{"PM_USER_INI", dir.Write("user.ini", "[PM_Drives]\nK=" + root + "\n")};
  ScopedEnv system{"PM_SYSTEM_INI", dir / "none.ini"};
};

TEST_F(SearchPathTest, SearchesTheListInOrder) {
  std::string found;
  // With SEARCH_ENVIRONMENT the list argument is a variable's name. three/ comes first but holds
  // only a directory, which does not count as a match.
  ScopedEnv path("KLIV_TEST_PATH", root + "/three:" + root + "/one:" + root + "/two");
  EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "KLIV_TEST_PATH", "tool.exe", &found), NO_ERROR);
  EXPECT_EQ(found, root + "/one/Tool.exe");  // first directory that has it, in any case
  EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "KLIV_TEST_PATH", "only2", &found), NO_ERROR);
  EXPECT_EQ(found, root + "/two/only2");
  EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "KLIV_TEST_PATH", "adir", &found), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(found, "");
  EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "KLIV_TEST_PATH", "", &found), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "KLIV_NO_SUCH_VARIABLE", "only2", &found), ERROR_ENVVAR_NOT_FOUND);
}

TEST_F(SearchPathTest, SemicolonListsWithDrivesAndEmptyElements) {
  std::string found;
  // Empty elements are skipped, the drive and backslashes are mapped, and the result carries the
  // name as it is on disk.
  EXPECT_EQ(Search(SEARCH_PATH, ";;K:\\TWO\\;K:\\one", "ONLY2", &found), NO_ERROR);
  EXPECT_EQ(found, root + "/two/only2");
  // An unmapped drive is passed over and does not end the search.
  EXPECT_EQ(Search(SEARCH_PATH, "Q:\\unmapped;K:\\one", "tool.exe", &found), NO_ERROR);
  EXPECT_EQ(found, root + "/one/Tool.exe");
}

TEST_F(SearchPathTest, CurrentDirectoryOnlyWhenAsked) {
  std::string found;
  // The process stands in cur/, which has here.txt, yet a plain list search does not look there.
  EXPECT_EQ(Search(SEARCH_PATH, root + "/one", "here.txt", &found), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Search(SEARCH_PATH, "::", "here.txt", &found), ERROR_FILE_NOT_FOUND);  // empty means nothing
  EXPECT_EQ(Search(SEARCH_CUR_DIRECTORY, root + "/one", "here.txt", &found), NO_ERROR);
  EXPECT_EQ(found, root + "/cur/here.txt");
  // A relative list element is made absolute in the result.
  EXPECT_EQ(Search(SEARCH_PATH, "../two", "only2", &found), NO_ERROR);
  // The current directory is put in front as it is; the ".." is not folded away.
  EXPECT_EQ(found, root + "/cur/../two/only2");
}

TEST_F(SearchPathTest, ResultMustFitTheBuffer) {
  std::string found;
  std::string expect = root + "/two/only2";
  // The size counts the closing zero, so one byte less must fail and leave an empty string, not a
  // cut path.
  const ULONG exact = static_cast<ULONG>(expect.size() + 1);
  EXPECT_EQ(Search(SEARCH_PATH, root + "/two", "only2", &found, exact), NO_ERROR);
  EXPECT_EQ(found, expect);
  EXPECT_EQ(Search(SEARCH_PATH, root + "/two", "only2", &found, exact - 1), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(found, "");
  BYTE b[4];
  // Nothing called x exists in root, so this code shows that the size is judged before the search
  // result.
  EXPECT_EQ(DosSearchPath(SEARCH_PATH, root.c_str(), "x", b, 0), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosSearchPath(SEARCH_PATH, nullptr, "x", b, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(SearchPathTest, SetCurrentDirMapsTheName) {
  EXPECT_EQ(DosSetCurrentDir("K:\\ONE"), NO_ERROR);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root + "/one"));
  EXPECT_EQ(DosSetCurrentDir(""), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosSetCurrentDir("K:\\missing"), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosSetCurrentDir("Q:\\"), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosSetCurrentDir("K:\\two\\only2"), ERROR_PATH_NOT_FOUND);  // a file
  // The failed calls left the directory where the first one put it.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root + "/one"));
}

}  // namespace
