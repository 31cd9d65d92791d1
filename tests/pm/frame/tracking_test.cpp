// Moving and sizing frames by mouse and keyboard within the limits that the
// frame's procedure (here a subclass) gives, and minimising and restoring.
#include "frame_fixture.h"

namespace frametest {
namespace {

PFNWP oldFrameProc = nullptr;
int trackInfoQueries = 0;

// Imposes its own limits on top of the frame's defaults, as the program's
// main frame subclass does.
MRESULT LimitingFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_QUERYTRACKINFO) return oldFrameProc(hwnd, msg, mp1, mp2);
  ++trackInfoQueries;
  oldFrameProc(hwnd, msg, mp1, mp2);
  auto *info = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
  info->ptlMinTrackSize = POINTL{300, 200};
  info->ptlMaxTrackSize = POINTL{500, 400};
  return MRFROMLONG(TRUE);
}

struct Rect {
  LONG x, y, cx, cy;
  bool operator==(const Rect &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Rect &r) {
  return os << "(" << r.x << ", " << r.y << ") " << r.cx << " x " << r.cy;
}

Rect RectOf(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return Rect{swp.x, swp.y, swp.cx, swp.cy};
}

TEST_F(FrameTest, SizingByTheBorderStaysWithinTheSubclassLimits) {
  struct Case {
    const char *name;
    POINTL grab;  // in the frame
    LONG dx, dy;
    Rect expected;
  };
  // The frame starts at (200, 300), 400 x 300; its top edge is at 600.
  const Case cases[] = {
      {"corner out, held at the maximum", {398, 1}, 300, -290, {200, 200, 500, 400}},
      {"corner in, held at the minimum", {398, 1}, -300, 250, {200, 400, 300, 200}},
      {"corner within the limits", {398, 1}, 50, -20, {200, 280, 450, 320}},
      {"left edge: the right edge stays", {1, 150}, -180, 40, {100, 300, 500, 300}},
      {"top edge: the bottom stays", {200, 299}, 0, 150, {200, 300, 400, 400}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HWND frame = MainFrame(200, 300);
    ASSERT_NE(frame, NULLHANDLE);
    oldFrameProc = WinSubclassWindow(frame, LimitingFrameProc);
    trackInfoQueries = 0;
    const POINTL from = OnDesktop(frame, c.grab.x, c.grab.y);
    Drag(from, POINTL{from.x + c.dx, from.y + c.dy});
    EXPECT_EQ(RectOf(frame), c.expected);
    EXPECT_EQ(trackInfoQueries, 1);
    // The client follows the frame's size.
    const LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    EXPECT_EQ(RectOf(hwndClient).cx, c.expected.cx - 2 * b);
    WinDestroyWindow(frame);
  }
}

TEST_F(FrameTest, DefaultLimitsKeepTheTitleRowAndAllowTheScreen) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  TRACKINFO info{};
  ASSERT_TRUE(WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(TF_RIGHT), MPFROMP(&info)));
  EXPECT_EQ(info.rclTrack.xLeft, 100);
  EXPECT_EQ(info.rclTrack.yTop, 400);
  EXPECT_GE(info.ptlMinTrackSize.y, WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  EXPECT_GE(info.ptlMaxTrackSize.x, 1024);
  // Dragged far inward, the frame stops at its own minimum and keeps its top.
  const POINTL from = OnDesktop(frame, 398, 1);
  Drag(from, POINTL{110, 700});
  EXPECT_EQ(RectOf(frame),
            (Rect{100, 400 - info.ptlMinTrackSize.y, info.ptlMinTrackSize.x, info.ptlMinTrackSize.y}));
  WinDestroyWindow(frame);
}

TEST_F(FrameTest, DraggingTheTitleBarMovesTheFrame) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  oldFrameProc = WinSubclassWindow(frame, LimitingFrameProc);
  trackInfoQueries = 0;
  const POINTL from = OnDesktop(WinWindowFromID(frame, FID_TITLEBAR), 30, 5);
  Drag(from, POINTL{from.x + 37, from.y - 21});
  // Moving keeps the size, whatever the size limits.
  EXPECT_EQ(RectOf(frame), (Rect{137, 79, 400, 300}));
  EXPECT_EQ(trackInfoQueries, 1);
  // A press without a move leaves it where it is.
  Press(OnDesktop(WinWindowFromID(frame, FID_TITLEBAR), 30, 5));
  msgseq::Pump(hab);
  EXPECT_EQ(RectOf(frame), (Rect{137, 79, 400, 300}));
  WinDestroyWindow(frame);
}

TEST_F(FrameTest, MoveAndSizeByKeyboardEndWithEnterOrGoBackWithEsc) {
  struct Case {
    const char *name;
    USHORT command;
    std::vector<USHORT> keys;
    Rect expected;
  };
  const Case cases[] = {
      {"move", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_UP, VK_ENTER}, {116, 108, 400, 300}},
      {"move cancelled", SC_MOVE, {VK_RIGHT, VK_DOWN, VK_ESC}, {100, 100, 400, 300}},
      {"size", SC_SIZE, {VK_RIGHT, VK_DOWN, VK_ENTER}, {100, 92, 408, 308}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HWND frame = MainFrame();
    ASSERT_NE(frame, NULLHANDLE);
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(c.command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    for (USHORT vk : c.keys) Key(vk);
    msgseq::Pump(hab);
    EXPECT_EQ(RectOf(frame), c.expected);
    WinDestroyWindow(frame);
  }
}

TEST_F(FrameTest, MinimiseButtonAndRestore) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  HWND minmax = WinWindowFromID(frame, FID_MINMAX);
  SWP button{};
  WinQueryWindowPos(minmax, &button);
  Press(OnDesktop(minmax, button.cx / 2, button.cy / 2));
  msgseq::Pump(hab);
  EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  const LONG side = WinQuerySysValue(HWND_DESKTOP, SV_CXICON) + 8;
  EXPECT_EQ(RectOf(frame).cx, side);
  EXPECT_EQ(RectOf(frame).cy, side);
  // Only the icon shows: the frame controls and the client are hidden.
  EXPECT_TRUE(WinIsWindowVisible(frame));
  EXPECT_FALSE(WinIsWindowVisible(hwndClient));
  EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(frame, FID_TITLEBAR)));

  // Placing a minimised frame changes where it is restored to.
  WinSetWindowPos(frame, NULLHANDLE, 120, 90, 500, 350, SWP_SIZE | SWP_MOVE);
  EXPECT_EQ(RectOf(frame).cx, side);

  client.Clear();
  WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  msgseq::Pump(hab);
  EXPECT_FALSE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  EXPECT_EQ(RectOf(frame), (Rect{120, 90, 500, 350}));
  EXPECT_TRUE(WinIsWindowVisible(hwndClient));
  EXPECT_TRUE(client.Contains(WM_SIZE));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndClient);
  WinDestroyWindow(frame);
}

// A minimised frame: a double-click restores it, a single click only selects
// it, and a press dragged away still moves it.
TEST_F(FrameTest, MinimisedIconClickedDoubleClickedAndDragged) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  HWND other = MainFrame(600, 400);
  ASSERT_NE(other, NULLHANDLE);
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  WinSetActiveWindow(HWND_DESKTOP, other);
  msgseq::Pump(hab);
  const Rect icon = RectOf(frame);
  const POINTL middle{icon.x + icon.cx / 2, icon.y + icon.cy / 2};
  auto press = [&](ULONG time) {
    for (pm::InputKind kind : {pm::InputKind::ButtonDown, pm::InputKind::ButtonUp}) {
      pm::InputEvent e;
      e.kind = kind;
      e.x = middle.x;
      e.y = middle.y;
      e.button = 1;
      e.time = time;
      pm::HeadlessInject(e);
    }
    msgseq::Pump(hab);
  };
  // One click: selected (active), still minimised and in place.
  press(100000);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  EXPECT_EQ(RectOf(frame), icon);
  // Dragged: moved, still minimised.
  Drag(middle, POINTL{middle.x + 40, middle.y + 30});
  EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  EXPECT_EQ(RectOf(frame), (Rect{icon.x + 40, icon.y + 30, icon.cx, icon.cy}));
  WinSetWindowPos(frame, NULLHANDLE, icon.x, icon.y, 0, 0, SWP_MOVE);
  // A double-click: restored where it was.
  press(200000);
  press(200100);
  msgseq::Pump(hab);
  EXPECT_FALSE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  EXPECT_EQ(RectOf(frame), (Rect{100, 100, 400, 300}));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  WinDestroyWindow(other);
  WinDestroyWindow(frame);
}

// A sizing drag whose pointer leaves the desktop stops the edge at the
// desktop's edge instead of following the pointer beyond it.
TEST_F(FrameTest, SizingDragBeyondTheDesktopStopsAtItsEdge) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  const POINTL from = OnDesktop(frame, 398, 150);
  Drag(from, POINTL{from.x + 3000, from.y});
  const Rect r = RectOf(frame);
  EXPECT_EQ(r.x, 100);
  EXPECT_LE(r.x + r.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) + 2);
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace frametest
