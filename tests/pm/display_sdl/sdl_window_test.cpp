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
#include <sstream>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; posix_spawnp needs it below so that the child gets
// this process's environment, DISPLAY included.
extern char **environ;

namespace {

// What ClientProc has seen so far; the conditions given to RunLoopUntil read it between messages.
struct ClientState {
  bool clicked = false;
  // (-1, -1) lies outside the window, so a click that was never recorded can't pass for one at a
  // real position.
  POINTL clickedAt{-1, -1};
  bool typed = false;
  int paints = 0;
};
// A window procedure has no parameter for test data, so the state is global. It outlives a test,
// and one that counts paints or clicks from zero has to reset it first.
ClientState client;

// Red until clicked, blue after; remembers the click and the character 'a'.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL update;
      // WinBeginPaint also validates the update region; without it the window would stay invalid
      // and WM_PAINT would keep coming. The fill covers the whole window, whatever part was
      // reported in update.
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
      // Mouse positions are packed as two 16-bit halves, and the SHORT casts restore the sign:
      // 0xFFFF becomes -1, not 65535.
      client.clickedAt = POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
      // Nothing is drawn here: the invalid window gets a later WM_PAINT, which finds clicked set
      // and fills with blue.
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    case WM_CHAR:
      // A key sends one message when pressed and one when released; only the press counts. KC_CHAR
      // says that the low half of mp2 holds a character, so it is tested before the comparison
      // with 'a'.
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
  // The time is checked before WinGetMsg, which blocks while the queue is empty; the 50 ms timer
  // bounds that block. WinGetMsg returns FALSE for WM_QUIT, which also ends the loop without
  // success.
  while (std::chrono::steady_clock::now() < deadline && WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
    // The condition is looked at only after a message was dispatched, so even one that already
    // holds needs a message first; the timer supplies it.
    if (done()) {
      ok = true;
      break;
    }
  }
  // Reached on success and on timeout alike, so the next call can start timer 1 afresh.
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
  // PM counts rows up from the bottom and X counts them down from the top, so the height is needed
  // to convert: on a screen 600 pels high, desktop row 150 is X row 600 - 1 - 150 = 449.
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  std::optional<std::string> window = xserver::WindowOfThisProcess();
  ASSERT_TRUE(window) << "xdotool found no window of this process";
  // Desktop (150, 150), window (50, 50), is row screenHeight - 1 - 150 from the host window's top.
  const int x = 150, y = int(screenHeight - 1 - 150);
  // A dump that fails gives an empty optional, which equals no colour, so the loop simply tries
  // again at the next message.
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return xserver::ShownPel(*window, x, y) == 0xFF0000u; }))
      << "the first paint was not shown; paints: " << client.paints;

  // One xdotool run keeps the steps in order: the focus has to be on the window before the key is
  // sent, and the pointer over it before the click.
  ASSERT_TRUE(xserver::RunProgram({"xdotool", "windowfocus", "--sync", *window, "mousemove", "--window", *window,
                                   std::to_string(x), std::to_string(y), "click", "1", "key", "a"}));
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return client.clicked && client.typed; }))
      << "clicked " << client.clicked << ", typed " << client.typed;
  // The click at desktop (150, 150) less the window's origin (100, 100) gives (50, 50) in window
  // coordinates.
  EXPECT_EQ(client.clickedAt.x, 50);
  EXPECT_EQ(client.clickedAt.y, 50);
  EXPECT_TRUE(RunLoopUntil(hab, hwnd, [&] { return xserver::ShownPel(*window, x, y) == 0x0000FFu; }))
      << "the repaint was not shown; paints: " << client.paints;

  // Taken down in the reverse order of creation, the display last, so that the next test can open
  // one under its own PM_DISPLAY.
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

// The root position of an X window, as xdotool gives it.
std::optional<POINTL> WindowPosition(const std::string &windowId) {
  // With --shell the answer comes as NAME=value lines, for example X=100.
  std::optional<std::string> shell = xserver::RunProgram({"xdotool", "getwindowgeometry", "--shell", windowId});
  if (!shell) return std::nullopt;
  std::istringstream lines(*shell);
  std::optional<LONG> x, y;
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    if (line.rfind("X=", 0) == 0) x = std::stol(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stol(line.substr(2));
  }
  // Zero is a valid coordinate, so a missing line is told by the empty optional and not by the
  // value.
  if (!x || !y) return std::nullopt;
  return POINTL{*x, *y};
}

// Once a host window is on screen, only the X server's word tells that
// another program's window left a hole in it.
TEST(SdlWindowOnXvfb, AHostWindowUncoveredByAnotherProgramIsShownAgain) {
  const char *flag = std::getenv("KLIV_XVFB");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
  setenv("PM_DISPLAY", "sdl", 1);
  // An earlier test may have left clicked set, which would make the first paint blue, and a paint
  // count above zero, which would end the first wait at once.
  client = ClientState{};

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "xvfb.covered", ClientProc, 0, 0));
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "xvfb.covered", "", WS_VISIBLE, 100, 100, 200, 100, NULLHANDLE, HWND_TOP,
                              1, nullptr, nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  // The host window is made when the painted window is first presented.
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return client.paints > 0; }));
  QMSG qmsg;
  // The loop above stops right after WM_PAINT was dispatched. Looking into the queue once more,
  // without taking a message, lets the painted window be presented before xdotool waits for it.
  WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE);
  std::optional<std::string> window = xserver::WindowOfThisProcess();
  ASSERT_TRUE(window) << "xdotool found no window of this process";
  // Here the window has a host window of its own, so the position counts from its own corner:
  // (100, 50) is the middle of 200 x 100.
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return xserver::ShownPel(*window, 100, 50) == 0xFF0000u; }))
      << "the first paint was not shown; paints: " << client.paints;
  // The count before the cover appears; the last check compares with it.
  const int paints = client.paints;
  std::optional<POINTL> at = WindowPosition(*window);
  ASSERT_TRUE(at);

  // The cover spans columns 40 to 159 and rows 10 to 89 of the window, so it hides (100, 50) but
  // leaves a border free.
  const std::string geometry = "120x80+" + std::to_string(at->x + 40) + "+" + std::to_string(at->y + 10);
  std::vector<std::string> args{"xlogo", "-geometry", geometry};
  // The pointers lead into the strings of args, which must therefore stay unchanged until the
  // program is spawned.
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t cover = 0;
  ASSERT_EQ(posix_spawnp(&cover, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  // The search waits for the xlogo window without a limit of its own, so timeout ends it after 10
  // s. The pel is read only once that window is found.
  const bool covered =
      xserver::RunProgram({"timeout", "10", "xdotool", "search", "--sync", "--onlyvisible", "--class", "xlogo"}) &&
      xserver::ShownPel(*window, 100, 50) != 0xFF0000u;
  // The cover is ended and reaped before the assertion, so a failure leaves no process behind; its
  // end is also what uncovers the window.
  kill(cover, SIGTERM);
  waitpid(cover, nullptr, 0);
  ASSERT_TRUE(covered) << "the other window did not cover this one";

  EXPECT_TRUE(RunLoopUntil(hab, hwnd, [&] { return xserver::ShownPel(*window, 100, 50) == 0xFF0000u; }))
      << "the uncovered part stayed as the other window left it";
  EXPECT_EQ(client.paints, paints) << "the host's copy of the window is enough; the window need not paint again";

  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

TEST(SdlWindowOnXvfb, SnapshotRunEndsByItselfOnScreenToo) {
  const char *flag = std::getenv("KLIV_XVFB");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh";
  // The process id keeps runs at the same time from sharing a file, and removing an old one first
  // means that a file found later was written by this run.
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
  // The loop should end because WinGetMsg returns FALSE; the count turns a stream of messages
  // without end into a failure.
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0) && dispatched < 100000) {
    WinDispatchMsg(hab, &qmsg);
    ++dispatched;
  }
  EXPECT_LT(dispatched, 100000) << "the loop did not end";
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  // The variable belongs to the whole process and would otherwise turn later tests into snapshot
  // runs.
  unsetenv("PM_SNAPSHOT");
  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

}  // namespace
