// Standard windows: the frame controls the creation flags ask for, their
// layout around the client, failing clients, the title and the active look.
#include "frame_fixture.h"

#include "controls/frame_internal.h"
#include "display/display.h"

#include <pm/icon.h>

#include <string>

namespace frametest {
namespace {

using msgseq::Mp2;
using msgseq::Optional;
using msgseq::Sent;

// The height of the title row, which is also the width of the square system menu and
// minimise/maximise controls in the layouts below.
LONG Title() { return WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR); }

TEST_F(FrameTest, MainFrameFlagsGiveItsControlsAroundTheClient) {
  ULONG fl = kMainFrameFlags;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_ANIMATE, &fl, "FrameTestClient", nullptr, 0, 0, 1, &hwndClient);
  ASSERT_NE(frame, NULLHANDLE);
  ASSERT_NE(hwndClient, NULLHANDLE);
  // Created invisible, with the resource id as its window id.
  EXPECT_FALSE(WinIsWindowVisible(frame));
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 1);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), hwndClient);
  for (USHORT id : {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_CLIENT}) {
    HWND control = WinWindowFromID(frame, id);
    ASSERT_NE(control, NULLHANDLE) << std::hex << id;
    EXPECT_EQ(WinQueryWindow(control, QW_PARENT), frame);
    EXPECT_EQ(WinQueryWindow(control, QW_OWNER), frame);
  }
  EXPECT_EQ(WinWindowFromID(frame, FID_MENU), NULLHANDLE);
  // The four are the system menu, title bar, minimise/maximise control and client; there is no
  // menu bar.
  EXPECT_EQ(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID), MRFROMLONG(4));
  // Choices made with creation flags end up as FS_ bits in the window style, where the sizing
  // border and the dialog border must not appear together.
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  EXPECT_EQ(style & (FS_SIZEBORDER | FS_ICON | FS_TASKLIST), FS_SIZEBORDER | FS_ICON | FS_TASKLIST);
  EXPECT_EQ(style & FS_DLGBORDER, 0u);
  // FCF_ICON loads pointer 1 of the program's resources.
  EXPECT_NE(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID)), NULLHANDLE);

  // Drops what creation sent, so the sequence compared below starts with the placing and showing
  // of the frame.
  client.Clear();
  WinSetWindowPos(frame, NULLHANDLE, 100, 100, 400, 300, 0x8B);
  msgseq::Pump(hab);
  EXPECT_TRUE(WinIsWindowVisible(frame));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  const LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  const LONG t = Title();
  // The title row sits just under the top border, measured from the bottom. With a border of 4 and
  // a title height of 20 it starts at 276, the title bar is 352 wide from x = 24, the last control
  // stands at 376, and the client gets 392 by 272.
  const LONG rowY = 300 - b - t;
  struct Place {
    USHORT id;
    LONG x, y, cx, cy;
  };
  const Place expected[] = {
      {FID_SYSMENU, b, rowY, t, t},
      {FID_TITLEBAR, b + t, rowY, 400 - 2 * b - 2 * t, t},
      {FID_MINMAX, 400 - b - t, rowY, t, t},
      {FID_CLIENT, b, b, 400 - 2 * b, rowY - b},
  };
  for (const Place &p : expected) {
    SWP swp = PosOf(WinWindowFromID(frame, p.id));
    EXPECT_EQ((std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}), (std::array<LONG, 4>{p.x, p.y, p.cx, p.cy}))
        << std::hex << p.id;
  }
  // The client hears of its size once, and gets the focus with the activation.
  EXPECT_TRUE(msgseq::Matches(client, {
                                          {WM_ADJUSTWINDOWPOS, Sent | Optional},
                                          {WM_SHOW, Sent | Optional},
                                          {WM_WINDOWPOSCHANGED, Sent},
                                          {WM_SIZE, Sent | Mp2, MPVOID, MPFROM2SHORT(400 - 2 * b, rowY - b)},
                                          {WM_SETFOCUS, Sent},
                                          {WM_ERASEBACKGROUND, Sent | Optional},
                                          {WM_PAINT, Optional},
                                      }));
  // The frame was activated, yet it is the client that ends up with the focus.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndClient);
  WinDestroyWindow(frame);
}

TEST_F(FrameTest, CreationFlagsChooseTheControlsAndTheBorder) {
  struct Case {
    const char *name;
    ULONG flags;
    bool sysmenu, titlebar, minmax;
    LONG border;
  };
  const LONG dlg = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  const LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  // The border value is its expected thickness on each side. A minimise button alone is enough to
  // bring in the combined minimise/maximise control.
  const Case cases[] = {
      {"dialog", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, true, true, false, dlg},
      {"bare", 0, false, false, false, 0},
      {"thin border", FCF_BORDER | FCF_TITLEBAR, false, true, false, 1},
      {"minimise only", FCF_MINBUTTON | FCF_SIZEBORDER, false, false, true, size},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HWND frame = MainFrame(50, 50, 300, 200, c.flags);
    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame, FID_SYSMENU) != NULLHANDLE, c.sysmenu);
    EXPECT_EQ(WinWindowFromID(frame, FID_TITLEBAR) != NULLHANDLE, c.titlebar);
    EXPECT_EQ(WinWindowFromID(frame, FID_MINMAX) != NULLHANDLE, c.minmax);
    // The client fills what the border and the title row leave.
    const bool row = c.sysmenu || c.titlebar || c.minmax;
    SWP swp = PosOf(hwndClient);
    EXPECT_EQ(swp.x, c.border);
    EXPECT_EQ(swp.y, c.border);
    EXPECT_EQ(swp.cx, 300 - 2 * c.border);
    EXPECT_EQ(swp.cy, 200 - 2 * c.border - (row ? Title() : 0));
    WinDestroyWindow(frame);
  }
}

TEST_F(FrameTest, AClientThatRefusesCreationLeavesNothing) {
  // A new top-level window would come on top, so an unchanged topmost window shows that no
  // half-made frame was left behind.
  const HWND topBefore = WinQueryWindow(HWND_DESKTOP, QW_TOP);
  ULONG fl = kMainFrameFlags;
  // Any value but NULLHANDLE will do: it shows that the failed call clears the client handle
  // itself.
  HWND hwnd = 77;
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "FrameTestFailing", nullptr, 0, 0, 1, &hwnd),
            NULLHANDLE);
  EXPECT_EQ(hwnd, NULLHANDLE);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), topBefore);
  // An unknown client class fails the same way.
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "NoSuchClass", nullptr, 0, 0, 1, &hwnd), NULLHANDLE);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), topBefore);
}

TEST_F(FrameTest, TheTitleBarShowsTheTextAndTheActivation) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  // The text is set on the frame but read back from the title bar, which shows that the frame
  // hands it on.
  WinSetWindowText(frame, "Information Notebook");
  HWND titlebar = WinWindowFromID(frame, FID_TITLEBAR);
  char text[64] = {};
  WinQueryWindowText(titlebar, sizeof text, text);
  EXPECT_STREQ(text, "Information Notebook");
  // Painting happens while messages are handled, so the pels are current only after this.
  msgseq::Pump(hab);

  const LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  // Reads the desktop's surface, so points have to be in desktop coordinates; OnDesktop converts
  // them.
  auto pel = [](POINTL pt) { return pm::DisplayDesktop().At(pt.x, pt.y); };
  // A pel of the title bar near its left end, clear of the centred text.
  const POINTL inTitle = OnDesktop(titlebar, 2, 2);
  const POINTL inBorder = OnDesktop(frame, 1, 150);
  const POINTL inClient = OnDesktop(hwndClient, 10, 10);
  EXPECT_EQ(WinSendMsg(titlebar, TBM_QUERYHILITE, MPVOID, MPVOID), MRFROMLONG(TRUE));
  EXPECT_EQ(static_cast<LONG>(pel(inTitle)), WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0));
  EXPECT_EQ(static_cast<LONG>(pel(OnDesktop(frame, 0, 150))), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0));
  // The outermost column is a line in the frame colour and the rest has the border colour. This
  // point is the innermost column, b - 1: with a border of 4 that is x = 3.
  EXPECT_EQ(static_cast<LONG>(pel(POINTL{inBorder.x + b - 2, inBorder.y})),
            WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVEBORDER, 0));
  // The client answered TRUE to WM_ERASEBACKGROUND: the frame erased it.
  EXPECT_EQ(static_cast<LONG>(pel(inClient)), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));

  // Another window becoming active turns the title bar inactive.
  ULONG fl = FCF_TITLEBAR;
  HWND other = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, nullptr, nullptr, 0, 0, 2, nullptr);
  ASSERT_NE(other, NULLHANDLE);
  // The main frame covers 100 to 500 across and 100 to 400 up, so this window does not hide the
  // title bar pel read again below.
  WinSetWindowPos(other, NULLHANDLE, 600, 500, 100, 100, 0x8B);
  msgseq::Pump(hab);
  EXPECT_EQ(WinSendMsg(titlebar, TBM_QUERYHILITE, MPVOID, MPVOID), MRFROMLONG(FALSE));
  EXPECT_EQ(static_cast<LONG>(pel(inTitle)), WinQuerySysColor(HWND_DESKTOP, SYSCLR_INACTIVETITLE, 0));
  WinDestroyWindow(other);
  WinDestroyWindow(frame);
}

TEST_F(FrameTest, AFrameWithoutClientFillsWithItsBackground) {
  ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, nullptr, "Page", 0, 0, 1010, nullptr);
  ASSERT_NE(frame, NULLHANDLE);
  WinSetWindowPos(frame, NULLHANDLE, 10, 10, 200, 100, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  msgseq::Pump(hab);
  auto pel = [&](LONG x, LONG y) {
    POINTL pt = OnDesktop(frame, x, y);
    return static_cast<LONG>(pm::DisplayDesktop().At(pt.x, pt.y));
  };
  // The point (100, 30) is inside the 200 by 100 frame, below its title row and clear of its
  // borders.
  EXPECT_EQ(pel(100, 30), WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
  LONG rgb = 0x336699;
  // A colour set on the window itself takes the place of the system's dialog background.
  WinSetPresParam(frame, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
  // The pels already on the screen keep the old colour until the area is marked for painting and
  // the messages are handled.
  WinInvalidateRect(frame, nullptr, TRUE);
  msgseq::Pump(hab);
  EXPECT_EQ(pel(100, 30), 0x336699);
  WinDestroyWindow(frame);
}

TEST_F(FrameTest, AFrameFromWinCreateWindowTakesItsFlagsFromTheControlData) {
  // The way the dialog manager makes a dialog's frame.
  pm::RegisterFrameClasses();
  // The controls come from this structure, while the border comes from the FS_DLGBORDER style bit
  // passed to the creation call.
  FRAMECDATA data{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU, 0, 0};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Appname Goes Here!", WS_VISIBLE | FS_DLGBORDER, 57, 34, 400,
                               160, NULLHANDLE, HWND_TOP, 1001, &data, nullptr);
  ASSERT_NE(frame, NULLHANDLE);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 1001);
  HWND titlebar = WinWindowFromID(frame, FID_TITLEBAR);
  ASSERT_NE(titlebar, NULLHANDLE);
  ASSERT_NE(WinWindowFromID(frame, FID_SYSMENU), NULLHANDLE);
  char text[32] = {};
  WinQueryWindowText(titlebar, sizeof text, text);
  EXPECT_STREQ(text, "Appname Goes Here!");
  const LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  SWP swp = PosOf(titlebar);
  // Without a minimise/maximise control only the system menu takes width from the row. With a
  // border of 4 and a title height of 20 the title bar is at (24, 136) and 372 wide.
  EXPECT_EQ(swp.x, b + Title());
  EXPECT_EQ(swp.y, 160 - b - Title());
  EXPECT_EQ(swp.cx, 400 - 2 * b - Title());
  WinDestroyWindow(frame);

  // Control data too short to hold the flags gives a bare frame.
  data.cb = 2;
  frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, nullptr, 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1, &data, nullptr);
  ASSERT_NE(frame, NULLHANDLE);
  // No topmost child means that the frame has no children at all.
  EXPECT_EQ(WinQueryWindow(frame, QW_TOP), NULLHANDLE);
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace frametest
