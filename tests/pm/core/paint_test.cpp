// Painting: when WM_PAINT comes, what it covers, and the pels that reach the
// desktop, with clipping between siblings and children.
#include "window_fixture.h"

#include "display/display.h"
#include "display/headless/headless.h"

#include <thread>
#include "gpi/colors.h"

namespace coretest {
namespace {

using msgseq::Posted;
using msgseq::Sent;
using msgseq::Window;

pm::Pel Rgb(LONG colour) { return *pm::ResolveColor(pm::PsAttributes{}, colour, pm::ColorRole::Foreground); }

pm::Pel DesktopPel(LONG x, LONG y) { return pm::DisplayDesktop().At(x, y); }

TEST_F(WindowTest, PaintComesAfterPostedMessagesAndCoversTheInvalidArea) {
  HWND top = Top(0, 0, 100, 80);
  Settle();
  RECTL rcl{10, 20, 30, 40};
  WinInvalidateRect(top, &rcl, FALSE);
  WinPostMsg(top, WM_USER, MPVOID, MPVOID);
  RECTL update;
  ASSERT_TRUE(WinQueryUpdateRect(top, &update));
  EXPECT_EQ(update.xLeft, 10);
  EXPECT_EQ(update.yTop, 40);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {{WM_USER, Posted}, {WM_PAINT, Posted | Window, MPVOID, MPVOID, top}}));
  EXPECT_FALSE(WinQueryUpdateRect(top, &update));
  // Nothing invalid, no paint.
  sequence.Clear();
  EXPECT_EQ(msgseq::Pump(hab), 0);
}

// While messages come before its first paint, a new window stays off the
// screen: what shows is what lay there before, never its unpainted surface.
TEST_F(WindowTest, ANewWindowReachesTheScreenOnlyOncePainted) {
  HWND below = Top(0, 0, 200, 200, WS_VISIBLE, CLR_GREEN);
  Settle();
  HWND top = Top(50, 50, 100, 80, WS_VISIBLE, CLR_RED);
  ASSERT_NE(top, NULLHANDLE);
  // A look at the queue that takes no WM_PAINT still brings the screen up to date.
  QMSG qmsg;
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_EQ(DesktopPel(100, 90), Rgb(CLR_GREEN));
  Settle();
  EXPECT_EQ(DesktopPel(100, 90), Rgb(CLR_RED));
  // Hidden and shown again it paints again before it shows, and stays shown
  // when only a part of it is invalid.
  WinShowWindow(top, FALSE);
  WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_USER, WM_USER, PM_NOREMOVE);
  WinShowWindow(top, TRUE);
  WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_USER, WM_USER, PM_NOREMOVE);
  EXPECT_EQ(DesktopPel(100, 90), Rgb(CLR_GREEN));
  Settle();
  RECTL part{0, 0, 10, 10};
  WinInvalidateRect(top, &part, FALSE);
  WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_USER, WM_USER, PM_NOREMOVE);
  EXPECT_EQ(DesktopPel(100, 90), Rgb(CLR_RED));
  Settle();
  WinDestroyWindow(top);
  WinDestroyWindow(below);
}

TEST_F(WindowTest, BeginPaintReportsAndValidatesTheArea) {
  HWND top = Top(0, 0, 100, 80);
  Settle();
  RECTL a{0, 0, 10, 10}, b{50, 50, 60, 70};
  WinInvalidateRect(top, &a, FALSE);
  WinInvalidateRect(top, &b, FALSE);
  RECTL paint;
  HPS hps = WinBeginPaint(top, NULLHANDLE, &paint);
  ASSERT_NE(hps, NULLHANDLE);
  EXPECT_EQ(paint.xLeft, 0);
  EXPECT_EQ(paint.yBottom, 0);
  EXPECT_EQ(paint.xRight, 60);
  EXPECT_EQ(paint.yTop, 70);
  // Painting is clipped to the two rectangles, not their bounds.
  RECTL all{0, 0, 100, 80};
  WinFillRect(hps, &all, CLR_RED);
  EXPECT_TRUE(WinEndPaint(hps));
  EXPECT_FALSE(WinEndPaint(hps));
  msgseq::Pump(hab);
  EXPECT_EQ(DesktopPel(5, 5), Rgb(CLR_RED));
  EXPECT_EQ(DesktopPel(55, 65), Rgb(CLR_RED));
  EXPECT_EQ(DesktopPel(30, 30), Rgb(CLR_WHITE));
  EXPECT_EQ(msgseq::Pump(hab), 0);
}

TEST_F(WindowTest, SiblingsAndChildrenClipAsTheirStylesSay) {
  // A parent that clips its children; two overlapping siblings, the upper one
  // clipping its siblings.
  HWND top = Top(0, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN, CLR_WHITE);
  HWND lower = Child(top, 1, 10, 10, 40, 40, WS_VISIBLE | WS_CLIPSIBLINGS, CLR_BLUE);
  HWND upper = Child(top, 2, 30, 30, 40, 40, WS_VISIBLE | WS_CLIPSIBLINGS, CLR_GREEN);
  Settle();
  EXPECT_EQ(DesktopPel(5, 5), Rgb(CLR_WHITE));
  EXPECT_EQ(DesktopPel(15, 15), Rgb(CLR_BLUE));
  EXPECT_EQ(DesktopPel(35, 35), Rgb(CLR_GREEN));  // the overlap belongs to the upper sibling
  EXPECT_EQ(DesktopPel(65, 65), Rgb(CLR_GREEN));
  // Drawing on the parent and on the lower sibling leaves what covers them alone.
  for (HWND hwnd : {top, lower}) {
    HPS hps = WinGetPS(hwnd);
    RECTL all{0, 0, 100, 100};
    WinFillRect(hps, &all, CLR_RED);
    WinReleasePS(hps);
  }
  msgseq::Pump(hab);
  EXPECT_EQ(DesktopPel(5, 5), Rgb(CLR_RED));
  EXPECT_EQ(DesktopPel(15, 15), Rgb(CLR_RED));
  EXPECT_EQ(DesktopPel(35, 35), Rgb(CLR_GREEN));
  EXPECT_EQ(DesktopPel(69, 69), Rgb(CLR_GREEN));
  EXPECT_EQ(DesktopPel(70, 70), Rgb(CLR_RED));
  (void)upper;
}

TEST_F(WindowTest, WithoutClipChildrenTheParentPaintsUnderAndTheChildRepaints) {
  HWND top = Top(0, 0, 100, 100, WS_VISIBLE, CLR_WHITE);
  HWND child = Child(top, 1, 10, 10, 20, 20, WS_VISIBLE, CLR_BLUE);
  Settle();
  WinInvalidateRect(top, nullptr, FALSE);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, top},
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, child},
  }));
  EXPECT_EQ(DesktopPel(15, 15), Rgb(CLR_BLUE));
}

TEST_F(WindowTest, ASiblingThatDoesNotClipMakesTheOnesAboveRepaint) {
  HWND top = Top(0, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN, CLR_WHITE);
  HWND lower = Child(top, 1, 10, 10, 40, 40, WS_VISIBLE, CLR_BLUE);
  HWND upper = Child(top, 2, 30, 30, 40, 40, WS_VISIBLE, CLR_GREEN);
  Settle();
  WinInvalidateRect(lower, nullptr, FALSE);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, lower},
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, upper},
  }));
  EXPECT_EQ(DesktopPel(35, 35), Rgb(CLR_GREEN));
  EXPECT_EQ(DesktopPel(15, 15), Rgb(CLR_BLUE));
}

TEST_F(WindowTest, MovingAChildRepaintsWhatItUncovers) {
  HWND top = Top(0, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN, CLR_WHITE);
  HWND child = Child(top, 1, 10, 10, 20, 20, WS_VISIBLE, CLR_BLUE);
  Settle();
  ASSERT_EQ(DesktopPel(15, 15), Rgb(CLR_BLUE));
  WinSetWindowPos(child, NULLHANDLE, 50, 50, 0, 0, SWP_MOVE);
  sequence.Clear();
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, top},
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, child},
  }));
  EXPECT_EQ(DesktopPel(15, 15), Rgb(CLR_WHITE));
  EXPECT_EQ(DesktopPel(29, 29), Rgb(CLR_WHITE));
  EXPECT_EQ(DesktopPel(55, 55), Rgb(CLR_BLUE));
  // Hiding uncovers it the same way.
  WinShowWindow(child, FALSE);
  msgseq::Pump(hab);
  EXPECT_EQ(DesktopPel(55, 55), Rgb(CLR_WHITE));
}

// A child destroyed over its sibling is hidden first: the sibling and the
// parent are drawn again where it was.
TEST_F(WindowTest, DestroyingAChildRepaintsWhatItCovered) {
  HWND top = Top(0, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN, CLR_WHITE);
  Child(top, 1, 10, 10, 40, 40, WS_VISIBLE | WS_CLIPSIBLINGS, CLR_GREEN);
  HWND above = Child(top, 2, 20, 20, 40, 40, WS_VISIBLE | WS_CLIPSIBLINGS, CLR_RED);
  Settle();
  ASSERT_EQ(DesktopPel(25, 25), Rgb(CLR_RED));
  WinDestroyWindow(above);
  msgseq::Pump(hab);
  EXPECT_EQ(DesktopPel(25, 25), Rgb(CLR_GREEN));
  EXPECT_EQ(DesktopPel(55, 55), Rgb(CLR_WHITE));
}

TEST_F(WindowTest, TopLevelWindowsStackOnTheDesktopAndMoveWithoutRepainting) {
  HWND below = Top(0, 0, 60, 60, WS_VISIBLE, CLR_BLUE);
  HWND above = Top(40, 40, 60, 60, WS_VISIBLE, CLR_GREEN);
  Settle();
  EXPECT_EQ(DesktopPel(50, 50), Rgb(CLR_GREEN));
  EXPECT_EQ(DesktopPel(10, 10), Rgb(CLR_BLUE));
  WinSetWindowPos(above, NULLHANDLE, 200, 200, 0, 0, SWP_MOVE);
  msgseq::Pump(hab);
  // Each top-level window keeps its own pels: nothing needs painting.
  EXPECT_FALSE(sequence.Contains(WM_PAINT));
  EXPECT_EQ(DesktopPel(50, 50), Rgb(CLR_BLUE));
  EXPECT_EQ(DesktopPel(210, 210), Rgb(CLR_GREEN));
  // Activating the lower one brings it up.
  WinSetWindowPos(above, NULLHANDLE, 40, 40, 0, 0, SWP_MOVE);
  WinSetActiveWindow(HWND_DESKTOP, below);
  msgseq::Pump(hab);
  EXPECT_EQ(DesktopPel(50, 50), Rgb(CLR_BLUE));
}

TEST_F(WindowTest, LockedUpdatesDrawNothingUntilUnlockedThenRepaintAll) {
  HWND top = Top(0, 0, 50, 50, WS_VISIBLE, CLR_WHITE);
  HWND menu = Child(top, 1, 0, 0, 20, 20, WS_VISIBLE, CLR_BLUE);
  Settle();
  ASSERT_TRUE(WinEnableWindowUpdate(menu, FALSE));
  WinInvalidateRect(menu, nullptr, FALSE);
  HPS hps = WinGetPS(menu);
  RECTL all{0, 0, 20, 20};
  WinFillRect(hps, &all, CLR_RED);
  WinReleasePS(hps);
  msgseq::Pump(hab);
  EXPECT_FALSE(sequence.Contains(WM_PAINT));
  EXPECT_EQ(DesktopPel(5, 5), Rgb(CLR_BLUE));
  ASSERT_TRUE(WinEnableWindowUpdate(menu, TRUE));
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {{WM_PAINT, Posted | Window, MPVOID, MPVOID, menu}}));
}

TEST_F(WindowTest, APresentationSpaceOfAGoneWindowDrawsNowhere) {
  HWND top = Top(0, 0, 50, 50);
  HPS hps = WinGetPS(top);
  ASSERT_NE(hps, NULLHANDLE);
  WinDestroyWindow(top);
  RECTL all{0, 0, 50, 50};
  WinFillRect(hps, &all, CLR_RED);  // must not touch freed pels
  EXPECT_TRUE(WinReleasePS(hps));
  EXPECT_EQ(WinGetPS(top), NULLHANDLE);
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnce) {
  HWND top = Top(0, 0, 50, 50);
  Settle();
  WinInvalidateRect(top, nullptr, TRUE);
  ASSERT_TRUE(WinUpdateWindow(top));
  EXPECT_TRUE(msgseq::Matches(sequence, {{WM_PAINT, Sent | Window, MPVOID, MPVOID, top}}));
  sequence.Clear();
  EXPECT_EQ(msgseq::Pump(hab), 0);
}

TEST_F(WindowTest, AWindowHasOneDeviceContextDescribingTheDisplay) {
  HWND top = Top(0, 0, 10, 10);
  HDC hdc = WinOpenWindowDC(top);
  ASSERT_NE(hdc, NULLHANDLE);
  EXPECT_EQ(WinOpenWindowDC(top), hdc);
  LONG caps[2] = {};
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_COLOR_PLANES, 2, caps));
  EXPECT_EQ(caps[0], 1);
  EXPECT_EQ(caps[1], 24);
  WinDestroyWindow(top);
  EXPECT_EQ(WinOpenWindowDC(top), NULLHANDLE);
}

TEST_F(WindowTest, AnotherQueueOnTheSameThreadStillWaitsForHostInput) {
  HWND first = Top(0, 0, 10, 10);
  ASSERT_NE(first, NULLHANDLE);
  WinDestroyMsgQueue(hmq);
  hmq = WinCreateMsgQueue(hab, 0);
  HWND top = Top(0, 0, 50, 50);
  WinSetActiveWindow(HWND_DESKTOP, top);
  Settle();
  // Injected input wakes a WinGetMsg that is already waiting.
  std::thread injector([] {
    while (!pm::DisplayWaiting()) std::this_thread::yield();
    pm::HeadlessClick(5, 5);
  });
  QMSG qmsg;
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  injector.join();
  EXPECT_EQ(qmsg.msg, WM_BUTTON1DOWN);
}

}  // namespace
}  // namespace coretest
