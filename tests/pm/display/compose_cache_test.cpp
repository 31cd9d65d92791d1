#include "display/x11/compose_cache.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

TEST(ComposeCache, APrivateFolderOnlyWhereTheUserKeepsNoCacheOfTheirOwn) {
  ScratchDir home;
  ScopedEnv homeVar("HOME", home.path().string());
  ScopedEnv xdg("XDG_CACHE_HOME", home / "cache");
  ScopedEnv asked("XCOMPOSECACHE", nullptr);
  const std::string folder = home / "cache/pm/compose";

  EXPECT_EQ(pm::ComposeCacheFolder(getuid()), folder);
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  // Made once, found again.
  EXPECT_EQ(pm::ComposeCacheFolder(getuid()), folder);

  // The X library would refuse a folder others may write to, or of another user's.
  ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
  EXPECT_EQ(pm::ComposeCacheFolder(getuid()), std::nullopt);
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  // Asking for the next user id makes the folder look foreign without needing a second account;
  // the mode was restored first so that only the owner differs.
  EXPECT_EQ(pm::ComposeCacheFolder(getuid() + 1), std::nullopt);

  {
    ScopedEnv own("XCOMPOSECACHE", home / "mine");
    EXPECT_EQ(pm::ComposeCacheFolder(getuid()), std::nullopt);
  }
  std::filesystem::create_directory(home / ".compose-cache");
  EXPECT_EQ(pm::ComposeCacheFolder(getuid()), std::nullopt);
}

}  // namespace
