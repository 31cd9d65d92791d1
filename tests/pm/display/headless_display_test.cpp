// The display manager over the headless backend: what tests and screenshot
// runs rely on. Each test runs in its own process, so the display's global
// state starts fresh; the fixture closes it for runs of the whole program.
#include "display/display.h"
#include "display/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

class HeadlessDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PM_DISPLAY", "headless", 1);
    unsetenv("PM_SNAPSHOT");
  }
  void TearDown() override {
    pm::DisplayClose();
    unsetenv("PM_SNAPSHOT");
  }

  static pm::DisplayLayer Window(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, pm::Pel pel) {
    pm::DisplayLayer layer;
    layer.hwnd = hwnd;
    layer.surface = std::make_shared<pm::Surface>(cx, cy, pel);
    layer.x = x;
    layer.y = y;
    return layer;
  }

  static std::filesystem::path TempFile(const char *name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
  }
};

TEST_F(HeadlessDisplay, OpensWithTheChosenBackendAndShowsChangedRectangles) {
  ASSERT_TRUE(pm::DisplayOpen());
  EXPECT_STREQ(pm::DisplayBackendName(), "headless");
  const pm::Surface &desktop = pm::DisplayDesktop();
  ASSERT_GT(desktop.Width(), 20);
  ASSERT_GT(desktop.Height(), 20);

  const pm::DisplayLayer first = Window(0x10000001, 10, 5, 4, 3, 0xFF0000);
  pm::DisplayUpdate({first});
  EXPECT_EQ(desktop.At(10, 5), 0xFF0000u);
  EXPECT_EQ(desktop.At(13, 7), 0xFF0000u);
  EXPECT_NE(desktop.At(14, 7), 0xFF0000u);
  // The desktop's first picture goes whole, with the first windows on it.
  std::vector<RECTL> shown = pm::HeadlessLastPresented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].xLeft, 0);
  EXPECT_EQ(shown[0].yBottom, 0);
  EXPECT_EQ(shown[0].xRight, desktop.Width());
  EXPECT_EQ(shown[0].yTop, desktop.Height());

  pm::DisplayUpdate({first, Window(0x10000002, 20, 6, 2, 2, 0x00FF00)});
  EXPECT_EQ(desktop.At(21, 7), 0x00FF00u);
  shown = pm::HeadlessLastPresented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].xLeft, 20);
  EXPECT_EQ(shown[0].yBottom, 6);
  EXPECT_EQ(shown[0].xRight, 22);
  EXPECT_EQ(shown[0].yTop, 8);
}

TEST_F(HeadlessDisplay, InjectedInputArrivesInOrderAndEndsAWait) {
  ASSERT_TRUE(pm::DisplayOpen());
  ASSERT_TRUE(pm::HeadlessClick(3, 4, 2));
  ASSERT_TRUE(pm::HeadlessText("a\xC3\xA4"));
  // Input already queued: the wait returns at once instead of blocking.
  pm::DisplayWait(-1);
  const pm::InputKind kinds[] = {pm::InputKind::ButtonDown, pm::InputKind::ButtonUp, pm::InputKind::Char,
                                 pm::InputKind::Char};
  const ULONG chars[] = {0, 0, 'a', 0xE4};
  for (int k = 0; k < 4; ++k) {
    pm::InputEvent e;
    ASSERT_TRUE(pm::DisplayPollInput(e)) << k;
    EXPECT_EQ(e.kind, kinds[k]) << k;
    EXPECT_EQ(e.character, chars[k]) << k;
    if (k < 2) {
      EXPECT_EQ(e.x, 3);
      EXPECT_EQ(e.y, 4);
      EXPECT_EQ(e.button, 2);
    }
  }
  pm::InputEvent none;
  EXPECT_FALSE(pm::DisplayPollInput(none));
}

TEST_F(HeadlessDisplay, WakeFromAnotherThreadEndsAWaitInProgress) {
  ASSERT_TRUE(pm::DisplayOpen());
  // The other thread wakes only once this one is inside the wait; a lost
  // wake-up would leave the wait without a limit, and the test would hang.
  std::thread waker([] {
    while (!pm::DisplayWaiting()) std::this_thread::yield();
    pm::DisplayWake();
  });
  pm::DisplayWait(-1);
  waker.join();
}

TEST_F(HeadlessDisplay, WakeBeforeTheWaitIsNotLost) {
  // Before the display opens as well as after.
  std::thread([] { pm::DisplayWake(); }).join();
  pm::DisplayWait(-1);
  ASSERT_TRUE(pm::DisplayOpen());
  std::thread([] { pm::DisplayWake(); }).join();
  pm::DisplayWait(-1);
}

TEST_F(HeadlessDisplay, InjectionFailsWithoutAHeadlessDisplay) {
  EXPECT_FALSE(pm::HeadlessClick(1, 1));
  EXPECT_TRUE(pm::HeadlessLastPresented().empty());
}

TEST_F(HeadlessDisplay, SnapshotIsWrittenOnTheFirstIdleOnly) {
  const std::filesystem::path file = TempFile("snapshot.png");
  std::filesystem::remove(file);
  setenv("PM_SNAPSHOT", file.c_str(), 1);
  ASSERT_TRUE(pm::DisplayOpen());
  pm::DisplayUpdate({Window(0x10000001, 0, 0, 2, 2, 0x00FF00)});
  EXPECT_TRUE(pm::DisplayIdle());
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream png(file, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(file);
  EXPECT_FALSE(pm::DisplayIdle());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HeadlessDisplay, SnapshotThatCannotBeWrittenStillEndsTheProgram) {
  setenv("PM_SNAPSHOT", "/nonexistent-dir/snapshot.png", 1);
  ASSERT_TRUE(pm::DisplayOpen());
  EXPECT_TRUE(pm::DisplayIdle());
}

TEST_F(HeadlessDisplay, WithoutSnapshotIdleDoesNothing) {
  ASSERT_TRUE(pm::DisplayOpen());
  EXPECT_FALSE(pm::DisplayIdle());
}

TEST_F(HeadlessDisplay, WritesOneWindowAsPng) {
  ASSERT_TRUE(pm::DisplayOpen());
  pm::DisplayUpdate({Window(0x10000001, 0, 0, 3, 2, 0x123456)});
  const std::filesystem::path file = TempFile("window.png");
  EXPECT_TRUE(pm::DisplayWriteWindowPng(0x10000001, file.string()));
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  EXPECT_FALSE(pm::DisplayWriteWindowPng(0x10000002, file.string()));
}

}  // namespace
