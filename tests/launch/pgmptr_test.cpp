/*
 * Checks that pgmptr gives the absolute, resolved path of the running executable, matching
 * /proc/self/exe, and that a repeated call returns the same pointer.
 */
#include "content/pgmptr.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

TEST(Pgmptr, IsTheRealProgramFile) {
  PSZ path = pgmptr();
  ASSERT_EQ(path[0], '/');
  EXPECT_EQ(std::filesystem::path(path).filename(), "test_launch");
  struct stat st;
  ASSERT_EQ(::stat(path, &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe"), std::filesystem::path(path));
  EXPECT_EQ(pgmptr(), path) << "one string for the process";
}

}  // namespace
