// The SDL display on a real X server: a window shows the desktop, a click and
// keys sent by xdotool arrive as input, and a redraw reaches the screen.
// scripts/xvfb-test.sh runs this under Xvfb with KLIV_XVFB=1; elsewhere it is
// skipped, so that a plain test run never opens windows on a desktop.
#include "display/display.h"
#include "xserver.h"

#include <pm/win.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr pm::Pel kRed = 0xFF0000;
constexpr pm::Pel kBlue = 0x0000FF;
constexpr HWND kWindow = 0x10000001;

// Pumps host input until done says so, at most 10 s (a guard, not a measurement).
bool PumpInput(const std::function<bool(const pm::InputEvent &)> &done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pm::InputEvent e;
    while (pm::DisplayPollInput(e))
      if (done(e)) return true;
    pm::DisplayWait(50);
  }
  return false;
}

// Handles host events until the X server shows pel at (x, yFromTop), at most 10 s.
bool ShownSoon(const std::string &windowId, int x, int yFromTop, pm::Pel pel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pm::InputEvent e;
    while (pm::DisplayPollInput(e)) {
    }
    if (xserver::ShownPel(windowId, x, yFromTop) == std::optional<std::uint32_t>(pel)) return true;
    pm::DisplayWait(20);
  }
  return false;
}

class SdlOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *flag = std::getenv("KLIV_XVFB");
    if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
    setenv("PM_DISPLAY", "sdl-desktop", 1);
    ASSERT_TRUE(pm::DisplayOpen());
    ASSERT_STREQ(pm::DisplayBackendName(), "sdl-desktop");
  }
  void TearDown() override { pm::DisplayClose(); }

  // A red window of 200 x 100 pels at (100, 100) on the desktop; the id of the window that shows it.
  static std::optional<std::string> ShowRedWindow() {
    pm::DisplayLayer layer;
    layer.hwnd = kWindow;
    layer.surface = std::make_shared<pm::Surface>(200, 100, kRed);
    layer.x = 100;
    layer.y = 100;
    pm::DisplayUpdate({layer});
    return xserver::WindowOfThisProcess();
  }
};

TEST_F(SdlOnXvfb, ClickAndKeyFromXdotoolArriveAndTheRedrawIsShown) {
  const LONG desktopHeight = pm::DisplayDesktop().Height();
  auto surface = std::make_shared<pm::Surface>(200, 100, kRed);
  pm::DisplayLayer layer;
  layer.hwnd = kWindow;
  layer.surface = surface;
  layer.x = 100;
  layer.y = 100;
  pm::DisplayUpdate({layer});

  std::optional<std::string> found = xserver::WindowOfThisProcess();
  ASSERT_TRUE(found) << "xdotool found no window of this process";
  const std::string windowId = *found;

  // Desktop (150, 150) is, counted from the window's top, row height - 1 - 150.
  const int clickX = 150, clickY = int(desktopHeight - 1 - 150);
  // The window may have been mapped after the first frame; its exposure shows it again.
  ASSERT_TRUE(ShownSoon(windowId, clickX, clickY, kRed));

  ASSERT_TRUE(xserver::RunProgram({"xdotool", "windowfocus", "--sync", windowId, "mousemove", "--window", windowId,
                   std::to_string(clickX), std::to_string(clickY), "click", "1", "key", "a", "Return",
                   "shift+Tab", "F1"}));

  // Typed text comes as characters; keys without text carry their virtual key.
  bool down = false, up = false, text = false, enter = false, backtab = false, f1 = false;
  ASSERT_TRUE(PumpInput([&](const pm::InputEvent &e) {
    if (e.kind == pm::InputKind::ButtonDown && e.button == 1 && e.x == 150 && e.y == 150) down = true;
    if (e.kind == pm::InputKind::ButtonUp && e.button == 1 && down) up = true;
    if (e.kind == pm::InputKind::Char && e.character == 'a') text = true;
    if (e.kind == pm::InputKind::Key && !e.keyUp) {
      if (e.virtualKey == VK_NEWLINE && e.character == 0x0D) enter = true;
      if (e.virtualKey == VK_BACKTAB && e.shift) backtab = true;
      if (e.virtualKey == VK_F1) f1 = true;
    }
    return down && up && text && enter && backtab && f1;
  })) << "button down " << down << ", up " << up << ", text " << text << ", enter " << enter << ", back tab "
      << backtab << ", F1 " << f1;

  // The click repaints part of the window; only that part is shown anew.
  for (LONG y = 40; y < 60; ++y)
    for (LONG x = 40; x < 60; ++x) surface->At(x, y) = kBlue;
  layer.damage = {{40, 40, 60, 60}};
  pm::DisplayUpdate({layer});
  EXPECT_TRUE(ShownSoon(windowId, clickX, clickY, kBlue));
  EXPECT_EQ(xserver::ShownPel(windowId, 120, int(desktopHeight - 1 - 120)), std::optional<std::uint32_t>(kRed));
}

// Every key is named as the X server names it, for those who see every key
// (assistive technologies): its keysym as the modifiers make it, its code,
// and the modifiers held before it. The presses windows do not get (a key
// that types text, which comes as characters) are there too.
TEST_F(SdlOnXvfb, KeysFromXdotoolCarryTheXServersNamesForThem) {
  pm::DisplayWantEveryKey(true);
  std::optional<std::string> found = ShowRedWindow();
  ASSERT_TRUE(found) << "xdotool found no window of this process";
  ASSERT_TRUE(xserver::RunProgram({"xdotool", "windowfocus", "--sync", *found, "key", "h", "shift+1", "Insert",
                                   "KP_Insert", "shift+Tab"}));
  Display *x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  auto code = [x](KeySym sym) { return int(XKeysymToKeycode(x, sym)); };
  struct Press {
    KeySym keySym;
    int keyCode;
    ULONG state;
    bool notForWindows;
  };
  const std::vector<Press> wanted = {
      {XK_h, code(XK_h), 0, true},         {XK_Shift_L, code(XK_Shift_L), 0, false},
      {XK_exclam, code(XK_1), ShiftMask, true}, {XK_Insert, code(XK_Insert), 0, false},
      {XK_KP_Insert, code(XK_KP_Insert), 0, true}, {XK_Shift_L, code(XK_Shift_L), 0, false},
      {XK_ISO_Left_Tab, code(XK_Tab), ShiftMask, false},
  };
  XCloseDisplay(x);
  std::vector<Press> presses;
  bool shiftReleasedWithShift = false;
  ASSERT_TRUE(PumpInput([&](const pm::InputEvent &e) {
    if (e.kind != pm::InputKind::Key) return false;
    if (e.keyUp) {
      if (e.keySym == XK_Shift_L && e.keyState == ShiftMask) shiftReleasedWithShift = true;
      return false;
    }
    presses.push_back({e.keySym, e.keyCode, e.keyState, e.notForWindows});
    return presses.size() == wanted.size();
  })) << presses.size() << " presses";
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(presses[i].keySym, wanted[i].keySym) << i;
    EXPECT_EQ(presses[i].keyCode, wanted[i].keyCode) << i;
    EXPECT_EQ(presses[i].state, wanted[i].state) << i;
    EXPECT_EQ(presses[i].notForWindows, wanted[i].notForWindows) << i;
  }
  EXPECT_TRUE(shiftReleasedWithShift);
  pm::DisplayWantEveryKey(false);
}

// The desktop is shown whole in one host window: a part of it lies on the
// host screen where that window shows it, counted from the top.
TEST_F(SdlOnXvfb, APartLiesOnTheHostScreenWhereTheDesktopWindowShowsIt) {
  const LONG desktopHeight = pm::DisplayDesktop().Height();
  std::optional<std::string> found = ShowRedWindow();
  ASSERT_TRUE(found) << "xdotool found no window of this process";
  std::optional<xserver::WindowGeometry> g = xserver::Geometry(*found);
  ASSERT_TRUE(g);
  const std::optional<pm::HostRect> told =
      pm::DisplayHostRect(kWindow, RECTL{100, 100, 300, 200}, RECTL{137, 121, 147, 126});
  ASSERT_TRUE(told);
  EXPECT_EQ(*told, (pm::HostRect{g->x + 137, g->y + int(desktopHeight) - 126, 10, 5}))
      << told->x << "," << told->y << " in a window at " << g->x << "," << g->y;
}

TEST_F(SdlOnXvfb, WakeFromAnotherThreadEndsAWaitInProgress) {
  // The host may end a wait with events of its own (the window appearing), so
  // the wait is repeated until the other thread has woken it. Without the
  // wake-up the last wait has no limit and the test would hang.
  std::atomic<bool> woken{false};
  std::thread waker([&] {
    while (!pm::DisplayWaiting()) std::this_thread::yield();
    woken = true;
    pm::DisplayWake();
  });
  while (!woken) {
    pm::InputEvent e;
    while (pm::DisplayPollInput(e)) {
    }
    pm::DisplayWait(-1);
  }
  waker.join();
}

MRESULT QuietProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

TEST_F(SdlOnXvfb, PostFromAnotherThreadWakesWinGetMsg) {
  // A top-level window makes this the display's thread: its queue waits in the display.
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "xvfb.wake", QuietProc, 0, 0));
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "xvfb.wake", "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1, nullptr,
                              nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  // Posted only once this thread waits; SDL's own events may end a wait
  // before that, so the loop goes on until the post has come.
  std::thread loader([hwnd] {
    while (!pm::DisplayWaiting()) std::this_thread::yield();
    WinPostMsg(hwnd, WM_USER + 3, MPFROMLONG(42), MPVOID);
  });
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  loader.join();
  EXPECT_EQ(qmsg.msg, WM_USER + 3);
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

// A notch of the wheel, each way, at the pointer: xdotool's buttons 5 and 4.
TEST_F(SdlOnXvfb, WheelNotchesFromXdotoolArriveAtThePointer) {
  const LONG desktopHeight = pm::DisplayDesktop().Height();
  auto surface = std::make_shared<pm::Surface>(200, 100, kRed);
  pm::DisplayLayer layer;
  layer.hwnd = kWindow;
  layer.surface = surface;
  layer.x = 100;
  layer.y = 100;
  pm::DisplayUpdate({layer});
  std::optional<std::string> found = xserver::WindowOfThisProcess();
  ASSERT_TRUE(found) << "xdotool found no window of this process";
  const int x = 150, y = int(desktopHeight - 1 - 150);
  ASSERT_TRUE(ShownSoon(*found, x, y, kRed));
  ASSERT_TRUE(xserver::RunProgram({"xdotool", "mousemove", "--window", *found, std::to_string(x), std::to_string(y),
                                   "click", "5", "click", "4"}));
  std::vector<LONG> turns;
  ASSERT_TRUE(PumpInput([&](const pm::InputEvent &e) {
    if (e.kind == pm::InputKind::Wheel && e.x == 150 && e.y == 150) turns.push_back(e.wheel);
    return turns.size() == 2;
  }));
  EXPECT_EQ(turns, (std::vector<LONG>{-WHEEL_DELTA, WHEEL_DELTA}));
}

}  // namespace

namespace {

// With host windows nothing shows the desktop picture, so it is composed only
// when asked for; it must still hold what every update since the last look changed.
TEST(SdlHostWindowsOnXvfb, TheDesktopPictureHoldsEveryUpdateSinceItWasLastAskedFor) {
  const char *flag = std::getenv("KLIV_XVFB");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
  setenv("PM_DISPLAY", "sdl", 1);
  ASSERT_TRUE(pm::DisplayOpen());
  ASSERT_STREQ(pm::DisplayBackendName(), "sdl");
  auto surface = std::make_shared<pm::Surface>(60, 40, kRed);
  pm::DisplayLayer layer;
  layer.hwnd = kWindow;
  layer.surface = surface;
  layer.x = 10;
  layer.y = 10;
  pm::DisplayUpdate({layer});
  const pm::Pel background = pm::DisplayDesktop().At(200, 200);
  EXPECT_EQ(pm::DisplayDesktop().At(15, 15), kRed);

  // Two updates, each with its own damage; the picture is looked at only after both.
  surface->At(5, 5) = kBlue;
  layer.damage = {RECTL{5, 5, 6, 6}};
  pm::DisplayUpdate({layer});
  surface->At(50, 30) = 0x00FF00;
  layer.damage = {RECTL{50, 30, 51, 31}};
  pm::DisplayUpdate({layer});
  EXPECT_EQ(pm::DisplayDesktop().At(15, 15), kBlue);
  EXPECT_EQ(pm::DisplayDesktop().At(60, 40), pm::Pel{0x00FF00});

  layer.damage.clear();
  layer.x = 100;
  pm::DisplayUpdate({layer});
  EXPECT_EQ(pm::DisplayDesktop().At(105, 15), kBlue);
  EXPECT_EQ(pm::DisplayDesktop().At(15, 15), background) << "the window's old place still shows it";
  pm::DisplayClose();
}

}  // namespace
