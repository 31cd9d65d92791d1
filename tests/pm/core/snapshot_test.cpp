// A snapshot run: the outermost message loop, once it is idle with nothing
// to paint, has the desktop written and then ends as if the program closed.
#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string snapshotPath;
bool nestedSawFile = true;

MRESULT SnapshotProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      // A modal loop inside creation, as a start-up dialog runs one: it is
      // not the outermost loop, so no snapshot may be taken while it runs.
      HAB hab = WinQueryAnchorBlock(hwnd);
      WinStartTimer(hab, hwnd, 1, 30);
      QMSG qmsg;
      while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
        if (qmsg.msg == WM_TIMER) break;
        WinDispatchMsg(hab, &qmsg);
      }
      WinStopTimer(hab, hwnd, 1);
      nestedSawFile = std::filesystem::exists(snapshotPath);
      return nullptr;
    }
    case WM_PAINT: {
      RECTL rcl;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
      WinFillRect(hps, &rcl, CLR_RED);
      WinEndPaint(hps);
      return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void RunSnapshot() {
  setenv("PM_DISPLAY", "headless", 1);
  setenv("PM_SNAPSHOT", snapshotPath.c_str(), 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Snapshot", SnapshotProc, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Snapshot", "", WS_VISIBLE, 10, 10, 50, 50, NULLHANDLE, HWND_TOP, 1,
                              nullptr, nullptr);
  QMSG qmsg;
  int dispatched = 0;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && dispatched < 100000) {
    WinDispatchMsg(hab, &qmsg);
    ++dispatched;
  }
  bool ok = hwnd != NULLHANDLE && !nestedSawFile && qmsg.msg == WM_QUIT && std::filesystem::exists(snapshotPath) &&
            std::filesystem::file_size(snapshotPath) > 0;
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  std::filesystem::remove(snapshotPath);
  std::exit(ok ? 0 : 1);
}

TEST(SnapshotDeathTest, TheOutermostLoopEndsAfterTheDesktopIsWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  snapshotPath = (std::filesystem::temp_directory_path() / ("core-snapshot-" + std::to_string(getpid()) + ".png"))
                     .string();
  std::filesystem::remove(snapshotPath);
  EXPECT_EXIT(RunSnapshot(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
