// Watching folders that come and go: a folder made later, one removed and made
// again, and a burst of a thousand files told as one change or two.
#include "desktop/folder_watch.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::atomic<int> &count, int at_least, int ms = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (count.load() < at_least) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(FolderWatch, FollowsFoldersThatComeAndGoAndMergesBursts) {
  kliv::test::ScratchDir dir;
  const std::string apps = dir / "share/applications";
  std::atomic<int> changes{0};
  desktop::FolderWatch watch([&] { return std::vector<std::string>{apps}; }, [&] { ++changes; }, 100, 600);
  ASSERT_TRUE(watch.Running());

  // Not there yet: its parent's parent is watched until it is made.
  dir.Write("share/applications/a.desktop", "x");
  ASSERT_TRUE(WaitFor(changes, 1));
  const int afterMade = changes.load();
  dir.Write("share/applications/b.desktop", "x");
  ASSERT_TRUE(WaitFor(changes, afterMade + 1));

  // Removed and made again: still followed.
  fs::remove_all(apps);
  ASSERT_TRUE(WaitFor(changes, afterMade + 2));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  fs::create_directories(apps);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int beforeAgain = changes.load();
  dir.Write("share/applications/c.desktop", "x");
  ASSERT_TRUE(WaitFor(changes, beforeAgain + 1));

  // A thousand files at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const int beforeBurst = changes.load();
  for (int i = 0; i < 1000; ++i) dir.Write("share/applications/burst" + std::to_string(i) + ".desktop", "x");
  ASSERT_TRUE(WaitFor(changes, beforeBurst + 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_LE(changes.load() - beforeBurst, 2);
}

}  // namespace
