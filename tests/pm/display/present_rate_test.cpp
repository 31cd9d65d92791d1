// A thread flooded with posts that each draw a little, as the start-up dialog
// is by the loader's progress, hands the display at most one picture a frame,
// handles every post, and the last picture shows everything drawn.
#include "display/display.h"
#include "display/headless.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr ULONG UM_STEP = WM_USER + 3;
constexpr ULONG UM_DONE = WM_USER + 2;
constexpr int kSteps = 500;
constexpr LONG kWidth = 100;

std::atomic<int> handled{0};

MRESULT StripProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_STEP) {
    // One pel column a step, drawn at once as the progress bar draws its strips.
    const LONG x = static_cast<LONG>(LONGFROMMP(mp1)) % kWidth;
    HPS hps = WinGetPS(hwnd);
    RECTL strip{x, 0, x + 1, 10};
    WinFillRect(hps, &strip, CLR_RED);
    WinReleasePS(hps);
    ++handled;
    return 0;
  }
  if (msg == WM_PAINT) {
    RECTL all{};
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &all);
    WinFillRect(hps, &all, CLR_WHITE);
    WinEndPaint(hps);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(PresentRate, AFloodOfSmallDrawsIsShownOnceAFrame) {
  setenv("PM_DISPLAY", "headless", 1);
  unsetenv("PM_SNAPSHOT");
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "present.rate", StripProc, 0, 0));
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "present.rate", "", WS_VISIBLE, 0, 0, kWidth, 10, NULLHANDLE, HWND_TOP, 1,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  QMSG qmsg{};
  // The first frame: the window painted.
  while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
  const std::size_t before = pm::HeadlessPresentCount();

  handled = 0;
  const auto start = std::chrono::steady_clock::now();
  std::thread loader([hwnd] {
    // Each post waits for the one before to be handled, so that the receiver
    // finds its queue empty after every step, as behind a loader that works
    // between its posts.
    for (int i = 0; i < kSteps; ++i) {
      WinPostMsg(hwnd, UM_STEP, MPFROMLONG(i), MPVOID);
      while (handled.load() <= i) std::this_thread::yield();
    }
    WinPostMsg(hwnd, UM_DONE, MPVOID, MPVOID);
  });
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && qmsg.msg != UM_DONE) WinDispatchMsg(hab, &qmsg);
  loader.join();
  // A look at the queue that does not wait shows what the last frame has not.
  WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(handled.load(), kSteps);
  const std::size_t presents = pm::HeadlessPresentCount() - before;
  EXPECT_LE(presents, static_cast<std::size_t>(ms / 16) + 3) << "over " << ms << " ms";
  EXPECT_GE(presents, 1u);
  // The window stands at the desktop's lower left.
  const pm::Surface &desktop = pm::DisplayDesktop();
  for (LONG x = 0; x < kWidth; ++x) EXPECT_EQ(desktop.At(x, 5), pm::MakePel(255, 0, 0)) << x;

  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

}  // namespace
