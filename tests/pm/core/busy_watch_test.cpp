// A thread kept busy by posts does not wait in the display for a while; what
// the display's watch serves (the accessibility bridge's bus: a reader asking
// about a growing progress bar) is served all the same, a frame at a time.
#include "window_fixture.h"

#include "display/display.h"

#include <unistd.h>

#include <chrono>

namespace coretest {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe with a byte in it: ready from the start.
class ReadyWatch final : public pm::DisplayWatch {
 public:
  ReadyWatch() {
    EXPECT_EQ(::pipe(fds_), 0);
    EXPECT_EQ(::write(fds_[1], "x", 1), 1);
  }
  ~ReadyWatch() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int Prepare(struct pollfd *fds, int capacity, LONG *) override {
    if (capacity < 1) return 0;
    fds[0] = pollfd{fds_[0], POLLIN, 0};
    return 1;
  }
  void Dispatch(struct pollfd *fds, int count) override {
    char byte;
    if (count == 1 && (fds[0].revents & POLLIN) && ::read(fds_[0], &byte, 1) == 1) served = Clock::now();
  }

  Clock::time_point served{};

 private:
  int fds_[2];
};

Clock::time_point busyUntil{};

// Posts itself another message until the time is up.
MRESULT BusyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    if (Clock::now() < busyUntil) WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID);
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, AThreadBusyWithPostsStillServesTheDisplaysWatch) {
  ASSERT_TRUE(WinRegisterClass(hab, "BusyWindow", BusyProc, 0, 0));
  HWND busy = Top(0, 0, 10, 10, WS_VISIBLE, CLR_WHITE, "BusyWindow");
  Settle();
  ReadyWatch watch;
  pm::DisplaySetWatch(&watch);
  busyUntil = Clock::now() + std::chrono::milliseconds(100);
  WinPostMsg(busy, WM_USER, MPVOID, MPVOID);
  QMSG qmsg;
  while (Clock::now() < busyUntil && WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
  pm::DisplaySetWatch(nullptr);
  ASSERT_NE(watch.served, Clock::time_point{}) << "not served while busy";
  EXPECT_LT(watch.served, busyUntil);
}

}  // namespace
}  // namespace coretest
