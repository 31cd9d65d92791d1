// The files kept for the user: their folders, atomic writes and capped reads.
#include "content/userfiles.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

mode_t ModeOf(const std::string &path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::string ReadAll(const std::string &path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

std::size_t FilesIn(const std::string &dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(UserFiles, FoldersFollowTheVariablesElseHome) {
  struct Case {
    const char *home, *state;
    std::string expected;
  } cases[] = {
      {"/home/u", "/var/st", "/var/st/kliv"},
      {"/home/u", "/var/st//", "/var/st/kliv"},
      {"/home/u", nullptr, "/home/u/.local/state/kliv"},
      {"/home/u", "relative/st", "/home/u/.local/state/kliv"},  // a relative value counts as unset
      {nullptr, nullptr, ""},
      {"relative", nullptr, ""},
  };
  for (const Case &c : cases) {
    ScopedEnv home("HOME", c.home);
    ScopedEnv state("XDG_STATE_HOME", c.state);
    EXPECT_EQ(UserFolderPath(UserFolder::State), c.expected) << (c.home ? c.home : "-") << " " << (c.state ? c.state : "-");
  }
  ScopedEnv home("HOME", "/home/u");
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv cache("XDG_CACHE_HOME", "/c");
  EXPECT_EQ(UserFolderPath(UserFolder::Config), "/home/u/.config/kliv");
  EXPECT_EQ(UserFolderPath(UserFolder::Cache), "/c/kliv");
}

TEST(UserFiles, MissingFoldersAreMadePrivateUnderTheUsersFoldersOnly) {
  ScratchDir dir;
  ScopedEnv home("HOME", dir / "home");
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv state("XDG_STATE_HOME", dir / "state");
  const mode_t mask = ::umask(022);

  ASSERT_TRUE(MakeFolders(dir / "home/.config/kliv/deep"));
  EXPECT_EQ(ModeOf(dir / "home"), 0755u);  // above the base folder: as mkdir -p
  for (const char *made : {"home/.config", "home/.config/kliv", "home/.config/kliv/deep"})
    EXPECT_EQ(ModeOf(dir / made), 0700u) << made;
  ASSERT_TRUE(MakeFolders(dir / "state/kliv/"));
  EXPECT_EQ(ModeOf(dir / "state"), 0700u);
  ASSERT_TRUE(MakeFolders(dir / "elsewhere/a"));
  EXPECT_EQ(ModeOf(dir / "elsewhere/a"), 0755u);

  // An existing folder keeps its mode; a file in the way is an error.
  fs::permissions(dir / "elsewhere/a", fs::perms(0750));
  EXPECT_TRUE(MakeFolders(dir / "elsewhere/a"));
  EXPECT_EQ(ModeOf(dir / "elsewhere/a"), 0750u);
  dir.Write("elsewhere/file", "x");
  errno = 0;
  EXPECT_FALSE(MakeFolders(dir / "elsewhere/file"));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(MakeFolders(dir / "elsewhere/file/below"));
  ::umask(mask);
}

TEST(UserFiles, AnAtomicWriteReplacesWholeOrLeavesTheOldFile) {
  ScratchDir dir;
  const std::string path = dir / "state/kliv/state.ini";
  ASSERT_TRUE(WriteFileAtomically(path, "first"));
  EXPECT_EQ(ReadAll(path), "first");
  EXPECT_EQ(ModeOf(path), 0600u);
  ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'b')));
  EXPECT_EQ(ReadAll(path), std::string(100000, 'b'));
  EXPECT_EQ(FilesIn(dir / "state/kliv"), 1u);

  // A folder where the file should be: the rename fails, and no temporary file stays.
  fs::create_directories(dir / "state/kliv/taken");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "state/kliv/taken", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FilesIn(dir / "state/kliv"), 2u);
  // A file where a folder should be.
  error.clear();
  EXPECT_FALSE(WriteFileAtomically(path + "/below", "x", &error));
  EXPECT_EQ(error, std::strerror(ENOTDIR));
  EXPECT_EQ(ReadAll(path), std::string(100000, 'b'));
}

TEST(UserFiles, ReadsAreCappedAndNeverWaitOnAPipe) {
  ScratchDir dir;
  const std::string path = dir.Write("f", "12345");
  EXPECT_EQ(ReadFileCapped(path, 5), "12345");
  EXPECT_EQ(ReadFileCapped(dir.Write("empty", ""), 5), "");
  errno = 0;
  EXPECT_FALSE(ReadFileCapped(path, 4));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_FALSE(ReadFileCapped(dir / "missing", 5));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(ReadFileCapped(dir.path().string(), 5));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileCapped(dir / "fifo", 5));
}

}  // namespace
