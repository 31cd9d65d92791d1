// A program's window on a real X server: it opens through the SDL display,
// receives a click and a key sent by xdotool through its window procedure,
// repaints, and the X server shows the new pels.
#include "display/display.h"
#include "xserver.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

struct ClientState {
  bool clicked = false;
  POINTL clickedAt{-1, -1};
  bool typed = false;
  int paints = 0;
};
ClientState client;

// Red until clicked, blue after; remembers the click and the character 'a'.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL update;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
      RECTL all;
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, client.clicked ? CLR_BLUE : CLR_RED);
      WinEndPaint(hps);
      ++client.paints;
      return MRFROMLONG(0);
    }
    case WM_BUTTON1DOWN:
      client.clicked = true;
      client.clickedAt = POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    case WM_CHAR:
      if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_CHAR) && SHORT1FROMMP(mp2) == 'a')
        client.typed = true;
      return MRFROMLONG(TRUE);
    case WM_TIMER:
      return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Runs the message loop until done says so, at most 10 s; a timer keeps the
// loop turning so that the limit is noticed (a guard, not a measurement).
bool RunLoopUntil(HAB hab, HWND hwnd, const std::function<bool()> &done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  WinStartTimer(hab, hwnd, 1, 50);
  QMSG qmsg;
  bool ok = false;
  while (std::chrono::steady_clock::now() < deadline && WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
    if (done()) {
      ok = true;
      break;
    }
  }
  WinStopTimer(hab, hwnd, 1);
  return ok;
}

TEST(SdlWindowOnXvfb, ClickAndKeyReachTheWindowAndItsRepaintIsShown) {
  const char *flag = std::getenv("KLIV_XVFB");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
  setenv("PM_DISPLAY", "sdl-desktop", 1);

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "xvfb.client", ClientProc, 0, 0));
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "xvfb.client", "", WS_VISIBLE, 100, 100, 200, 100, NULLHANDLE, HWND_TOP,
                              1, nullptr, nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  WinSetFocus(HWND_DESKTOP, hwnd);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  std::optional<std::string> window = xserver::WindowOfThisProcess();
  ASSERT_TRUE(window) << "xdotool found no window of this process";
  // Desktop (150, 150), window (50, 50), is row screenHeight - 1 - 150 from the host window's top.
  const int x = 150, y = int(screenHeight - 1 - 150);
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return xserver::ShownPel(*window, x, y) == 0xFF0000u; }))
      << "the first paint was not shown; paints: " << client.paints;

  ASSERT_TRUE(xserver::RunProgram({"xdotool", "windowfocus", "--sync", *window, "mousemove", "--window", *window,
                                   std::to_string(x), std::to_string(y), "click", "1", "key", "a"}));
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return client.clicked && client.typed; }))
      << "clicked " << client.clicked << ", typed " << client.typed;
  EXPECT_EQ(client.clickedAt.x, 50);
  EXPECT_EQ(client.clickedAt.y, 50);
  EXPECT_TRUE(RunLoopUntil(hab, hwnd, [&] { return xserver::ShownPel(*window, x, y) == 0x0000FFu; }))
      << "the repaint was not shown; paints: " << client.paints;

  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

TEST(SdlWindowOnXvfb, SnapshotRunEndsByItselfOnScreenToo) {
  const char *flag = std::getenv("KLIV_XVFB");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kliv-sdl-snapshot-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(file);
  setenv("PM_DISPLAY", "sdl-desktop", 1);
  setenv("PM_SNAPSHOT", file.c_str(), 1);

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "xvfb.snapshot", ClientProc, 0, 0));
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "xvfb.snapshot", "", WS_VISIBLE, 10, 10, 50, 50, NULLHANDLE, HWND_TOP,
                              1, nullptr, nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  QMSG qmsg;
  int dispatched = 0;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && dispatched < 100000) {
    WinDispatchMsg(hab, &qmsg);
    ++dispatched;
  }
  EXPECT_LT(dispatched, 100000) << "the loop did not end";
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  unsetenv("PM_SNAPSHOT");
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

}  // namespace
