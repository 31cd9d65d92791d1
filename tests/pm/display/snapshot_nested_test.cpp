// A screenshot run inside a loop that a window procedure runs (a dialog's, a
// message box's): it ends there too, but only once nothing more is on its
// way, neither a timer of the thread nor a post from a thread still at work.
#include <pm/dos.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr ULONG UM_RUN_NESTED = WM_USER;
constexpr ULONG UM_LATE = WM_USER + 1;

HWND target = NULLHANDLE;
bool lateSeen = false;
bool timerSeen = false;
bool nestedEnded = false;
bool useTimer = false;

void LatePoster(void *) {
  ::usleep(100 * 1000);
  WinPostMsg(target, UM_LATE, MPVOID, MPVOID);
}

MRESULT NestedProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL update;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
      WinFillRect(hps, &update, CLR_BLUE);
      WinEndPaint(hps);
      return MRFROMLONG(0);
    }
    case UM_RUN_NESTED: {
      HAB hab = WinQueryAnchorBlock(hwnd);
      if (useTimer)
        WinStartTimer(hab, hwnd, 1, 100);
      else
        EXPECT_EQ(DosStartThread(nullptr, LatePoster, nullptr, 0), NO_ERROR);
      QMSG qmsg;
      int dispatched = 0;
      while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && ++dispatched < 100000) WinDispatchMsg(hab, &qmsg);
      nestedEnded = dispatched < 100000;
      // As a modal loop does, the end is passed on to the loop outside.
      WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
      return MRFROMLONG(0);
    }
    case UM_LATE:
      lateSeen = true;
      return MRFROMLONG(0);
    case WM_TIMER:
      WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, 1);
      timerSeen = true;
      return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void RunNestedSnapshot() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kliv-nested-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(file);
  setenv("PM_DISPLAY", "headless", 1);
  setenv("PM_SNAPSHOT", file.c_str(), 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "snapshot.nested", NestedProc, 0, 0));
  target = WinCreateWindow(HWND_DESKTOP, "snapshot.nested", "", WS_VISIBLE, 10, 20, 30, 40, NULLHANDLE, HWND_TOP,
                           1, nullptr, nullptr);
  ASSERT_NE(target, NULLHANDLE);
  WinPostMsg(target, UM_RUN_NESTED, MPVOID, MPVOID);
  QMSG qmsg;
  int dispatched = 0;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && ++dispatched < 100000) WinDispatchMsg(hab, &qmsg);
  EXPECT_TRUE(nestedEnded) << "the inner loop did not end";
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  unsetenv("PM_SNAPSHOT");
  WinDestroyWindow(target);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

TEST(SnapshotInANestedLoop, WaitsForAThreadStillAtWork) {
  useTimer = false;
  RunNestedSnapshot();
  EXPECT_TRUE(lateSeen) << "the picture was taken before the thread's post";
}

TEST(SnapshotInANestedLoop, WaitsForATimerOfTheThread) {
  useTimer = true;
  RunNestedSnapshot();
  EXPECT_TRUE(timerSeen) << "the picture was taken before the timer";
}

}  // namespace
