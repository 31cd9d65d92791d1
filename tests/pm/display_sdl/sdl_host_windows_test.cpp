// Top-level windows as host windows of their own, under a real window manager:
// scripts/xvfb-test.sh runs these with openbox (KLIV_XVFB_WM=1); elsewhere
// they are skipped. The window manager moves and sizes a frame by its title
// bar and sizing border, within the limits the frame gives, and the frame
// learns of it as of its own move; the host's close asks the frame to close.
#include "display/display.h"
#include "display/sdl/sdl_backend.h"
#include "display/x11/x11_host.h"
#include "xserver.h"

#include <pm/frame.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr LONG kMinCx = 300, kMinCy = 200, kMaxCx = 500, kMaxCy = 400;

struct Seen {
  bool closed = false;
  int sizes = 0;
};
Seen seen;
PFNWP frameProc = nullptr;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL all;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, CLR_WHITE);
      WinEndPaint(hps);
      return MRFROMLONG(0);
    }
    case WM_SIZE: ++seen.sizes; return MRFROMLONG(0);
    case WM_CLOSE: seen.closed = true; return MRFROMLONG(0);
    case WM_TIMER: return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT LimitedFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = frameProc(hwnd, msg, mp1, mp2);
  if (msg == WM_QUERYTRACKINFO) {
    auto *info = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
    info->ptlMinTrackSize = POINTL{kMinCx, kMinCy};
    info->ptlMaxTrackSize = POINTL{kMaxCx, kMaxCy};
  }
  return result;
}

// Runs the loop until done, at most 10 s (a guard, not a measurement).
bool RunLoopUntil(HAB hab, HWND hwnd, const std::function<bool()> &done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  WinStartTimer(hab, hwnd, 1, 30);
  QMSG qmsg;
  bool ok = done();
  while (!ok && std::chrono::steady_clock::now() < deadline && WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
    ok = done();
  }
  WinStopTimer(hab, hwnd, 1);
  return ok;
}

using xserver::Geometry;
using HostGeometry = xserver::WindowGeometry;

// The first rectangle of the root's work area.
std::optional<HostGeometry> WorkArea() {
  std::optional<std::string> text = xserver::RunProgram({"xprop", "-root", "_NET_WORKAREA"});
  if (!text) return std::nullopt;
  auto at = text->find('=');
  if (at == std::string::npos) return std::nullopt;
  HostGeometry g;
  if (std::sscanf(text->c_str() + at + 1, " %d, %d, %d, %d", &g.x, &g.y, &g.w, &g.h) != 4) return std::nullopt;
  return g;
}

// A drag with the pointer as a user makes it, in steps, on a thread of its
// own: the window manager follows it while this thread runs the message loop.
std::thread Drag(int fromX, int fromY, int toX, int toY, std::atomic<bool> &done) {
  return std::thread([=, &done] {
    const auto run = [](std::vector<std::string> args) { xserver::RunProgram(args); };
    run({"xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.2", "mousedown", "1",
         "sleep", "0.3"});
    for (int k = 1; k <= 4; ++k)
      run({"xdotool", "mousemove", std::to_string(fromX + (toX - fromX) * k / 4),
           std::to_string(fromY + (toY - fromY) * k / 4), "sleep", "0.1"});
    run({"xdotool", "sleep", "0.2", "mouseup", "1", "sleep", "0.2"});
    done = true;
  });
}

bool PositionIs(HWND frame, LONG x, LONG y, LONG cx, LONG cy) {
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  return swp.x == x && swp.y == y && swp.cx == cx && swp.cy == cy;
}

std::string Describe(HWND frame) {
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  return std::to_string(swp.x) + "," + std::to_string(swp.y) + " " + std::to_string(swp.cx) + "x" +
         std::to_string(swp.cy);
}

TEST(HostWindowsOnXvfb, TheWindowManagerMovesSizesWithinTheLimitsAndClosesAFrame) {
  const char *flag = std::getenv("KLIV_XVFB_WM");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh with a window manager";
  setenv("PM_DISPLAY", "sdl", 1);
  unsetenv("PM_SCREEN");

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(WinRegisterClass(hab, "xvfb.host", ClientProc, CS_SIZEREDRAW, 0));
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "xvfb.host", "Host window test", 0, 0, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  frameProc = WinSubclassWindow(frame, LimitedFrameProc);
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 400, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));

  // The desktop is the work area; the frame stands where the desktop's lower-left origin puts it.
  std::optional<HostGeometry> area = WorkArea();
  ASSERT_TRUE(area);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), area->w);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), area->h);
  std::optional<std::string> found;
  ASSERT_TRUE(RunLoopUntil(hab, client, [&] {
    found = xserver::RunProgram({"xdotool", "search", "--onlyvisible", "--name", "Host window test"});
    return found && !found->empty();
  }));
  const std::string id = found->substr(0, found->find('\n'));
  std::optional<HostGeometry> g;
  const auto placed = [&](int x, int y, int w, int h) {
    g = Geometry(id);
    return g && g->x == x && g->y == y && g->w == w && g->h == h;
  };
  const int top = area->y + area->h - 400 - 300;
  ASSERT_TRUE(RunLoopUntil(hab, client, [&] { return placed(100, top, 400, 300); }))
      << (g ? std::to_string(g->x) + "," + std::to_string(g->y) + " " + std::to_string(g->w) + "x" + std::to_string(g->h) : "");

  // Dragging the title bar 60 to the right and 40 down moves the frame as PM sees it.
  const LONG titleCy = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  const int border = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
  std::atomic<bool> dragged{false};
  std::thread drag = Drag(100 + 200, top + border + int(titleCy) / 2, 160 + 200, top + 40 + border + int(titleCy) / 2, dragged);
  const bool moved = RunLoopUntil(hab, client, [&] { return dragged && PositionIs(frame, 160, 360, 400, 300); });
  drag.join();
  EXPECT_TRUE(moved) << Describe(frame);

  // Dragging the lower right corner far out stops at the largest size; the top left stays.
  const int sizesBefore = seen.sizes;
  dragged = false;
  drag = Drag(160 + 400 - 2, top + 40 + 300 - 2, 160 + 400 + 300, top + 40 + 300 + 300, dragged);
  const bool sized = RunLoopUntil(hab, client, [&] {
    return dragged && PositionIs(frame, 160, 360 + 300 - kMaxCy, kMaxCx, kMaxCy);
  });
  drag.join();
  EXPECT_TRUE(sized) << Describe(frame);
  EXPECT_GT(seen.sizes, sizesBefore);
  EXPECT_TRUE(RunLoopUntil(hab, client, [&] { return placed(160, top + 40, kMaxCx, kMaxCy); }));

  // Maximised by the window manager, the frame fills the work area, past its largest size; restored,
  // it is back where it was, and sizing keeps to the limits again.
  ASSERT_TRUE(xserver::RunProgram({"wmctrl", "-i", "-r", id, "-b", "add,maximized_vert,maximized_horz"}));
  EXPECT_TRUE(RunLoopUntil(hab, client, [&] { return PositionIs(frame, 0, 0, area->w, area->h); })) << Describe(frame);
  EXPECT_TRUE(RunLoopUntil(hab, client, [&] { return placed(area->x, area->y, area->w, area->h); }));
  ASSERT_TRUE(xserver::RunProgram({"wmctrl", "-i", "-r", id, "-b", "remove,maximized_vert,maximized_horz"}));
  EXPECT_TRUE(RunLoopUntil(hab, client, [&] { return PositionIs(frame, 160, 360 + 300 - kMaxCy, kMaxCx, kMaxCy); }))
      << Describe(frame);
  dragged = false;
  drag = Drag(160 + kMaxCx - 2, top + 40 + 300 - 2, 160 + kMaxCx + 200, top + 40 + 300 + 200, dragged);
  RunLoopUntil(hab, client, [&] { return dragged.load(); });
  drag.join();
  EXPECT_TRUE(RunLoopUntil(hab, client, [&] { return placed(160, top + 40, kMaxCx, kMaxCy); }));

  // The host's close (the window manager's close button, Alt+F4) comes as WM_CLOSE.
  ASSERT_TRUE(xserver::RunProgram({"wmctrl", "-i", "-c", id}));
  EXPECT_TRUE(RunLoopUntil(hab, client, [&] { return seen.closed; }));

  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

// The screen is asked of X directly so that SDL's start can run beside the
// program's; it must be the area SDL itself gives (under a window manager that
// keeps a work area).
TEST(HostWindowsOnXvfb, TheUsableAreaAskedOfXIsTheOneSdlGives) {
  const char *flag = std::getenv("KLIV_XVFB_WM");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh with a window manager";
  setenv("PM_DISPLAY", "sdl", 1);
  ASSERT_TRUE(pm::DisplayOpen());
  ASSERT_STREQ(pm::DisplayBackendName(), "sdl");
  std::optional<pm::HostRect> x11 = pm::X11UsableArea();
  std::optional<pm::HostRect> sdl = pm::SdlUsableArea();
  pm::DisplayClose();
  ASSERT_TRUE(x11.has_value());
  ASSERT_TRUE(sdl.has_value());
  EXPECT_EQ(*x11, *sdl) << x11->x << "," << x11->y << " " << x11->w << "x" << x11->h << " against " << sdl->x << ","
                        << sdl->y << " " << sdl->w << "x" << sdl->h;
}

// A white top-level window of 200 x 100 pels at (100, 100), once the X server
// shows it: its X window's id.
std::optional<std::string> ShowPlainWindow(HAB hab, HWND &hwnd) {
  if (!WinRegisterClass(hab, "xvfb.plain", ClientProc, 0, 0)) return std::nullopt;
  hwnd = WinCreateWindow(HWND_DESKTOP, "xvfb.plain", "", WS_VISIBLE, 100, 100, 200, 100, NULLHANDLE, HWND_TOP, 1,
                         nullptr, nullptr);
  if (hwnd == NULLHANDLE) return std::nullopt;
  std::optional<std::string> window;
  if (!RunLoopUntil(hab, hwnd, [&] {
        window = xserver::RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(getpid())});
        return window && !window->empty();
      }))
    return std::nullopt;
  return window->substr(0, window->find('\n'));
}

// A part drawn after the first picture reaches the host window at its place,
// and nothing around it changes.
TEST(HostWindowsOnXvfb, APartDrawnLaterIsShownInItsPlace) {
  const char *flag = std::getenv("KLIV_XVFB_WM");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh with a window manager";
  setenv("PM_DISPLAY", "sdl", 1);
  unsetenv("PM_SCREEN");

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  constexpr LONG kCy = 100;
  HWND hwnd = NULLHANDLE;
  std::optional<std::string> window = ShowPlainWindow(hab, hwnd);
  ASSERT_TRUE(window);
  const auto shown = [&](int x, int y) { return xserver::ShownPel(*window, x, int(kCy) - 1 - y); };
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return shown(40, 23) == 0xFFFFFFu; }));

  HPS hps = WinGetPS(hwnd);
  RECTL part{37, 21, 47, 26};
  WinFillRect(hps, &part, CLR_RED);
  WinReleasePS(hps);
  ASSERT_TRUE(RunLoopUntil(hab, hwnd, [&] { return shown(37, 21) == 0xFF0000u; }));
  EXPECT_EQ(shown(46, 25), 0xFF0000u);
  for (const POINTL p : {POINTL{36, 21}, POINTL{47, 21}, POINTL{37, 20}, POINTL{37, 26}})
    EXPECT_EQ(shown(int(p.x), int(p.y)), 0xFFFFFFu) << p.x << "," << p.y;

  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

// A part of a window is told to assistive technologies where the host shows
// it: inside the host window as the window manager placed it (below its
// panel), also once the window manager moved it.
TEST(HostWindowsOnXvfb, APartLiesOnTheHostScreenWhereItsHostWindowIs) {
  const char *flag = std::getenv("KLIV_XVFB_WM");
  if (!flag || std::string(flag) != "1") GTEST_SKIP() << "runs under scripts/xvfb-test.sh with a window manager";
  setenv("PM_DISPLAY", "sdl", 1);
  unsetenv("PM_SCREEN");

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  HWND hwnd = NULLHANDLE;
  std::optional<std::string> window = ShowPlainWindow(hab, hwnd);
  ASSERT_TRUE(window);
  // The part from (37, 21) to (47, 26) of the window, 100 pels high.
  std::optional<pm::HostRect> told;
  std::optional<HostGeometry> g;
  const auto tellsWhereShown = [&] {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    const RECTL top{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    told = pm::DisplayHostRect(hwnd, top, RECTL{swp.x + 37, swp.y + 21, swp.x + 47, swp.y + 26});
    g = Geometry(*window);
    return told && g && *told == pm::HostRect{g->x + 37, g->y + 100 - 26, 10, 5};
  };
  const auto said = [&] {
    return (told ? std::to_string(told->x) + "," + std::to_string(told->y) : std::string("nothing")) + " for a window at " +
           (g ? std::to_string(g->x) + "," + std::to_string(g->y) : std::string("?"));
  };
  EXPECT_TRUE(RunLoopUntil(hab, hwnd, tellsWhereShown)) << said();
  std::optional<HostGeometry> area = WorkArea();
  ASSERT_TRUE(area);
  EXPECT_GE(g->y, area->y);

  ASSERT_TRUE(xserver::RunProgram({"xdotool", "windowmove", "--sync", *window, "700", "500"}));
  EXPECT_TRUE(RunLoopUntil(hab, hwnd, [&] { return tellsWhereShown() && g->x == 700; })) << said();

  WinDestroyWindow(hwnd);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  pm::DisplayClose();
}

}  // namespace
