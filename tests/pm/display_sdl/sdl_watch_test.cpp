// Descriptors watched in the SDL display's wait (the accessibility bridge's
// bus connection): one that becomes ready ends the wait at once, a wake-up
// from another thread still does, and with nothing happening the wait lasts
// its time and asks the watch once. Runs under scripts/xvfb-test.sh.
#include "display/display.h"
#include "xserver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class PipeWatch final : public pm::DisplayWatch {
 public:
  PipeWatch() { EXPECT_EQ(::pipe(fds_), 0); }
  ~PipeWatch() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int Prepare(struct pollfd *fds, int capacity, LONG *) override {
    ++prepared;
    if (capacity < 1) return 0;
    fds[0] = pollfd{fds_[0], POLLIN, 0};
    return 1;
  }
  void Dispatch(struct pollfd *fds, int count) override {
    ++dispatched;
    if (count == 1 && (fds[0].revents & POLLIN)) {
      char byte;
      if (::read(fds_[0], &byte, 1) == 1) ++read;
    }
  }
  void Write() { ASSERT_EQ(::write(fds_[1], "x", 1), 1); }

  int prepared = 0, dispatched = 0, read = 0;

 private:
  int fds_[2];
};

class SdlWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *flag = std::getenv("KLIV_XVFB");
    if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
    setenv("PM_DISPLAY", "sdl-desktop", 1);
    ASSERT_TRUE(pm::DisplayOpen());
    // A window on the screen: the display then knows the connection it reads.
    pm::DisplayLayer layer;
    layer.hwnd = 0x10000001;
    layer.surface = std::make_shared<pm::Surface>(50, 50, 0xFF0000);
    pm::DisplayUpdate({layer});
    ASSERT_TRUE(xserver::WindowOfThisProcess());
    // SDL's own events about the new window end waits of their own.
    for (int i = 0; i < 20; ++i) {
      pm::InputEvent e;
      while (pm::DisplayPollInput(e)) {
      }
      pm::DisplayWait(10);
    }
    pm::DisplaySetWatch(&watch);
  }
  void TearDown() override {
    pm::DisplaySetWatch(nullptr);
    pm::DisplayClose();
  }
  // How long one wait of at most timeoutMs took, with act run on another thread once the wait has begun.
  template <typename Act>
  Clock::duration TimedWait(LONG timeoutMs, Act act) {
    std::thread other([&] {
      while (!pm::DisplayWaiting()) std::this_thread::yield();
      act();
    });
    const Clock::time_point start = Clock::now();
    pm::DisplayWait(timeoutMs);
    const Clock::duration took = Clock::now() - start;
    other.join();
    return took;
  }

  PipeWatch watch;
};

TEST_F(SdlWatch, AReadyDescriptorEndsTheWaitAndIsDispatched) {
  int waits = 0;
  const Clock::time_point start = Clock::now();
  bool once = false;
  while (watch.read == 0 && Clock::now() - start < std::chrono::seconds(5)) {
    TimedWait(10000, [&] {
      if (!once) watch.Write();
      once = true;
    });
    ++waits;
  }
  EXPECT_EQ(watch.read, 1);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(watch.prepared, watch.dispatched);
  EXPECT_EQ(watch.prepared, waits);
}

TEST_F(SdlWatch, AWakeFromAnotherThreadEndsAWaitOnDescriptors) {
  EXPECT_LT(TimedWait(10000, [] { pm::DisplayWake(); }), std::chrono::seconds(5));
  EXPECT_EQ(watch.read, 0);
}

TEST_F(SdlWatch, WithNothingReadyTheWaitLastsItsTime) {
  const Clock::duration took = TimedWait(300, [] {});
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_EQ(watch.prepared, 1);
}

}  // namespace
