// The one opener of files named from outside: what it takes, what it refuses
// and why, and that nothing it refuses makes it wait or read.
#include "base/regular_file.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using pm::FileOwner;

TEST(RegularFile, OnlyRegularFilesWithinTheirCapAreRead) {
  kliv::test::ScratchDir dir;
  const std::string text = dir.Write("text", "a\nb\n");
  const std::string empty = dir.Write("empty", "");
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(text, dir / "link");
  struct Case {
    std::string path;
    FileOwner owner;
    std::optional<std::string> text;  // nothing: refused with error
    int error;
  } cases[] = {
      {text, FileOwner::Anyone, "a\nb\n", 0},
      {empty, FileOwner::Anyone, "", 0},
      {dir / "link", FileOwner::Anyone, "a\nb\n", 0},
      {dir / "link", FileOwner::ThisUser, std::nullopt, ELOOP},  // a cache behind a link is not the user's own
      {fifo, FileOwner::Anyone, std::nullopt, EINVAL},           // no writer: a plain open would wait for ever
      {"/dev/zero", FileOwner::Anyone, std::nullopt, EINVAL},    // endless
      {dir.path().string(), FileOwner::Anyone, std::nullopt, EISDIR},
      {dir / "missing", FileOwner::Anyone, std::nullopt, ENOENT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    EXPECT_EQ(pm::ReadRegularText(c.path, 4, c.owner), c.text);
    if (!c.text) {
      EXPECT_EQ(errno, c.error);
    }
  }
  // The cap is kept before a byte is read.
  errno = 0;
  EXPECT_EQ(pm::ReadRegularText(text, 3), std::nullopt);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(pm::OpenRegularFile(text, 3), -1);
  EXPECT_EQ(errno, EFBIG);
  // Binary reads want at least a byte.
  EXPECT_EQ(pm::ReadRegularFile(empty, 4), std::nullopt);
  EXPECT_EQ(errno, ENODATA);
  EXPECT_EQ(pm::ReadRegularFile(text, 4)->size(), 4u);
}

// A cache that another user put in the user's place is not believed.
TEST(RegularFile, TheUsersOwnFilesOnlyWhenAsked) {
  kliv::test::ScratchDir dir;
  const std::string file = dir.Write("cache", "kept");
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  EXPECT_EQ(pm::ReadRegularText(file, 100, FileOwner::Anyone), "kept");
  errno = 0;
  EXPECT_EQ(pm::ReadRegularText(file, 100, FileOwner::ThisUser), std::nullopt);
  EXPECT_EQ(errno, EPERM);
}

}  // namespace
