// A thread waiting in WinGetMsg on the display is woken by a post from
// another thread, also one without a queue. The poster waits until the
// receiver is inside the wait, so a lost wake-up hangs the test instead of
// passing by luck; nothing is timed.
#include "display/display.h"
#include "support/headless_desktop.h"

#include <pm/win.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr ULONG UM_FROM_LOADER = WM_USER + 3;

MRESULT QuietProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

TEST(GetMsgWake, PostFromAThreadWithoutQueueWakesTheDisplayThread) {
  const auto [hab, hmq] = kliv::test::StartHeadlessDesktop();
  ASSERT_TRUE(WinRegisterClass(hab, "wake.target", QuietProc, 0, 0));
  // The thread's first top-level window opens the display for it.
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "wake.target", "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1, nullptr,
                              nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  ASSERT_TRUE(pm::DisplayIsOpen());

  std::thread loader([hwnd] {
    while (!pm::DisplayWaiting()) std::this_thread::yield();
    WinPostMsg(hwnd, UM_FROM_LOADER, MPFROMLONG(42), MPVOID);
  });
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  loader.join();
  EXPECT_EQ(qmsg.msg, UM_FROM_LOADER);
  EXPECT_EQ(LONGFROMMP(qmsg.mp1), 42u);

  WinDestroyWindow(hwnd);
  kliv::test::StopHeadlessDesktop(hab, hmq);
  pm::DisplayClose();
}

}  // namespace
