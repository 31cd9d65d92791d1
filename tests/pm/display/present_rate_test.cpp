// A thread flooded with posts that each draw a little, as the start-up dialog
// is by the loader's progress, hands the display at most one picture a frame,
// handles every post, and the last picture shows everything drawn; a window
// that appears or goes is shown at once, without waiting for the frame to end,
// and so is a change after a frame in which nothing was shown.
#include "display/display.h"
#include "display/headless/headless.h"
#include "support/headless_desktop.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr ULONG UM_STEP = WM_USER + 3;
constexpr ULONG UM_DONE = WM_USER + 2;
constexpr ULONG UM_NOTHING = WM_USER + 4;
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

// A headless display with one window of kWidth x 10 pels at the desktop's lower left.
class PresentRate : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "present.rate", StripProc, 0, 0));
    hwnd = WinCreateWindow(HWND_DESKTOP, "present.rate", "", WS_VISIBLE, 0, 0, kWidth, 10, NULLHANDLE, HWND_TOP, 1,
                           nullptr, nullptr);
    ASSERT_NE(hwnd, NULLHANDLE);
  }
  void TearDown() override {
    WinDestroyWindow(hwnd);
    HeadlessDesktopTest::TearDown();
    pm::DisplayClose();
  }
  HWND hwnd = NULLHANDLE;
};

TEST_F(PresentRate, AFloodOfSmallDrawsIsShownOnceAFrame) {
  QMSG qmsg{};
  // The first frame: the window painted.
  while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
  const std::size_t before = pm::HeadlessPresentCount();

  handled = 0;
  const auto start = std::chrono::steady_clock::now();
  std::thread loader([hwnd = hwnd] {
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
}

// The presents made before the loop first waits, after action changed the
// windows right behind a present; the loop runs until UM_DONE.
std::size_t PresentsBeforeTheFirstWait(HAB hab, HWND post, const std::function<void()> &action) {
  QMSG qmsg{};
  while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
  const std::size_t before = pm::HeadlessPresentCount();
  action();
  std::atomic<std::size_t> seen{0};
  std::thread watcher([&] {
    while (!pm::DisplayWaiting()) std::this_thread::yield();
    seen = pm::HeadlessPresentCount();
    WinPostMsg(post, UM_DONE, MPVOID, MPVOID);
  });
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && qmsg.msg != UM_DONE) WinDispatchMsg(hab, &qmsg);
  watcher.join();
  return seen.load() - before;
}

TEST_F(PresentRate, AWindowShownOrHiddenRightAfterAPresentIsShownWithoutWaitingAFrame) {
  HWND box = NULLHANDLE;
  const pm::Surface &desktop = pm::DisplayDesktop();
  const pm::Pel background = desktop.At(5, 25);

  EXPECT_EQ(PresentsBeforeTheFirstWait(hab, hwnd, [&] {
              box = WinCreateWindow(HWND_DESKTOP, "present.rate", "", WS_VISIBLE, 0, 20, 10, 10, NULLHANDLE, HWND_TOP, 2,
                                    nullptr, nullptr);
            }), 1u);
  EXPECT_EQ(desktop.At(5, 25), pm::MakePel(255, 255, 255));
  EXPECT_EQ(PresentsBeforeTheFirstWait(hab, hwnd, [&] { WinShowWindow(box, FALSE); }), 1u);
  EXPECT_EQ(desktop.At(5, 25), background);
  EXPECT_EQ(PresentsBeforeTheFirstWait(hab, hwnd, [&] { WinShowWindow(box, TRUE); }), 1u);
  EXPECT_EQ(PresentsBeforeTheFirstWait(hab, hwnd, [&] { WinDestroyWindow(box); }), 1u);
  EXPECT_EQ(desktop.At(5, 25), background);
}

TEST_F(PresentRate, AChangeAfterAFrameThatShowedNothingIsShownAtOnce) {
  QMSG qmsg{};
  while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
  std::this_thread::sleep_for(17ms);
  // A message that changes nothing, as a Ctrl pressed before PgDn: its pass
  // shows nothing and must not hold the change that follows it.
  EXPECT_EQ(PresentsBeforeTheFirstWait(hab, hwnd, [&] { WinPostMsg(hwnd, UM_NOTHING, MPVOID, MPVOID); }), 0u);
  EXPECT_EQ(PresentsBeforeTheFirstWait(hab, hwnd, [&] { WinSendMsg(hwnd, UM_STEP, MPFROMLONG(3), MPVOID); }), 1u);
  EXPECT_EQ(pm::DisplayDesktop().At(3, 5), pm::MakePel(255, 0, 0));
}

}  // namespace
