// Message sequences of creating, destroying, positioning, focusing and
// activating windows.
#include "window_fixture.h"

#include <vector>

namespace coretest {
namespace {

using msgseq::Expect;
using msgseq::Mp1;
using msgseq::Mp2;
using msgseq::Optional;
using msgseq::Posted;
using msgseq::Sent;
using msgseq::Window;

// Creating a window calls its procedure before WinCreateWindow returns, so the create and size
// messages are on record without pumping, while the paints wait in the queue. Each window gets
// WM_CREATE first and then WM_SIZE, whose mp1 is the old size and mp2 the new one: for top, from
// 0x0 to 200x150.
TEST_F(WindowTest, CreatingATreeSendsCreateAndSizeAndPaintsParentsFirst) {
  HWND top = Top(100, 100, 200, 150);
  HWND child = Child(top, 10, 10, 10, 50, 40);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_CREATE, Sent | Window, MPVOID, MPVOID, top},
      {WM_SIZE, Sent | Window | Mp1 | Mp2, MPFROM2SHORT(0, 0), MPFROM2SHORT(200, 150), top},
      {WM_CREATE, Sent | Window, MPVOID, MPVOID, child},
      {WM_SIZE, Sent | Window | Mp2, MPVOID, MPFROM2SHORT(50, 40), child},
  }));
  // Emptied before the pump, so that the second comparison holds just what the queue delivers.
  sequence.Clear();
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, top},
      {WM_PAINT, Posted | Window, MPVOID, MPVOID, child},
  }));
  EXPECT_EQ(WinQueryWindow(child, QW_PARENT), top);
  EXPECT_EQ(WinQueryWindow(child, QW_OWNER), top);
  EXPECT_EQ(WinWindowFromID(top, 10), child);
  EXPECT_EQ(WinWindowFromID(top, 11), NULLHANDLE);
}

// Destruction is told from the parent down, and among siblings from the top of the z-order: b was
// created after a with HWND_TOP and so lies above it, which gives top, b, a and then a1.
TEST_F(WindowTest, DestroyingATreeTellsEachWindowOnceAndLeavesNoHandle) {
  HWND top = Top(0, 0, 100, 100);
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND b = Child(top, 2, 20, 0, 10, 10);
  HWND a1 = Child(a, 3, 0, 0, 5, 5);
  Settle();
  ASSERT_TRUE(WinDestroyWindow(top));
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_DESTROY, Sent | Window, MPVOID, MPVOID, top},
      {WM_DESTROY, Sent | Window, MPVOID, MPVOID, b},
      {WM_DESTROY, Sent | Window, MPVOID, MPVOID, a},
      {WM_DESTROY, Sent | Window, MPVOID, MPVOID, a1},
  }));
  for (HWND hwnd : {top, a, b, a1}) EXPECT_FALSE(WinIsWindow(hab, hwnd));
  sequence.Clear();
  // Settle has already handled the paints, so a message found here would be one left over for a
  // dead handle.
  EXPECT_EQ(msgseq::Pump(hab), 0);
}

TEST_F(WindowTest, ShowingSizingAndActivatingAHiddenFrameAtOnce) {
  // The main frame is created invisible and without a size, then shown with
  // SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE.
  HWND frame = Top(0, 0, 0, 0, 0);
  Settle();
  // SWP_ACTIVATE is missing from the flags expected in WM_WINDOWPOSCHANGED: activation is told
  // separately, by WM_ACTIVATE and WM_SETFOCUS, once the window has its new size.
  ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 100, 50, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_ADJUSTWINDOWPOS, Sent},
      {WM_SHOW, Sent | Mp1, MPFROMLONG(TRUE)},
      {WM_WINDOWPOSCHANGED, Sent | Mp2, MPVOID, MPFROMLONG(SWP_SIZE | SWP_MOVE | SWP_SHOW)},
      {WM_SIZE, Sent | Mp1 | Mp2, MPFROM2SHORT(0, 0), MPFROM2SHORT(300, 200)},
      {WM_ACTIVATE, Sent | Mp1, MPFROMLONG(TRUE)},
      {WM_SETFOCUS, Sent | Mp2, MPVOID, MPFROMLONG(TRUE)},
  }));
  // Showing, moving and sizing in one call must leave a single paint behind.
  sequence.Clear();
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {{WM_PAINT, Posted}}));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
  EXPECT_EQ(swp.x, 100);
  EXPECT_EQ(swp.y, 50);
  EXPECT_EQ(swp.cx, 300);
  EXPECT_EQ(swp.cy, 200);
  EXPECT_TRUE(WinIsWindowVisible(frame));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame);
}

TEST_F(WindowTest, PositionChangesSendOnlyWhatChanged) {
  HWND top = Top(0, 0, 400, 300);
  HWND other = Top(500, 0, 100, 100);
  HWND notebook = Child(top, 10, 0, 0, 0, 0, 0);
  // The one window here whose class has CS_MOVENOTIFY, and so the one that expects WM_MOVE.
  // Created last with HWND_TOP, it also lies above the notebook, which the final check relies on.
  HWND mover = WinCreateWindow(top, "TestMoveNotify", nullptr, WS_VISIBLE, 0, 0, 10, 10, top, HWND_TOP, 11,
                               nullptr, nullptr);
  Settle();
  // The cases run in order and build on each other: "same size again" expects WM_ADJUSTWINDOWPOS
  // alone because the notebook is already visible at 380x280, and the final show needs the hide
  // before it. A new case must go where the state left by the earlier ones suits it.
  struct Case {
    const char *what;
    HWND hwnd;
    HWND behind;
    LONG x, y, cx, cy;
    // The flags decide which of the fields above count. Without SWP_SIZE cx and cy are ignored, so
    // the zeros of "hide" do not shrink the notebook.
    ULONG fl;
    std::vector<Expect> expected;
  } cases[] = {
      // The client sizes its notebook with SWP_SIZE | SWP_SHOW.
      {"size and show a child", notebook, NULLHANDLE, 0, 0, 380, 280, SWP_SIZE | SWP_SHOW,
       {{WM_ADJUSTWINDOWPOS, Sent},
        {WM_SHOW, Sent | Mp1, MPFROMLONG(TRUE)},
        {WM_WINDOWPOSCHANGED, Sent | Mp2, MPVOID, MPFROMLONG(SWP_SIZE | SWP_SHOW)},
        {WM_SIZE, Sent | Mp1 | Mp2, MPFROM2SHORT(0, 0), MPFROM2SHORT(380, 280)}}},
      {"same size again", notebook, NULLHANDLE, 0, 0, 380, 280, SWP_SIZE | SWP_SHOW, {{WM_ADJUSTWINDOWPOS, Sent}}},
      // Page dialog controls are placed with SWP_MOVE | SWP_SIZE and HWND_TOP, which without
      // SWP_ZORDER keeps the z-order.
      {"move and size", notebook, HWND_TOP, 5, 6, 100, 50, SWP_MOVE | SWP_SIZE,
       {{WM_ADJUSTWINDOWPOS, Sent},
        {WM_WINDOWPOSCHANGED, Sent | Mp2, MPVOID, MPFROMLONG(SWP_SIZE | SWP_MOVE)},
        {WM_SIZE, Sent | Mp2, MPVOID, MPFROM2SHORT(100, 50)}}},
      {"move notifies where the class asks", mover, NULLHANDLE, 30, 30, 0, 0, SWP_MOVE,
       {{WM_ADJUSTWINDOWPOS, Sent}, {WM_WINDOWPOSCHANGED, Sent}, {WM_MOVE, Sent}}},
      // CenterWindow: SWP_MOVE | SWP_ACTIVATE, no size change.
      {"centre and activate", other, HWND_TOP, 312, 234, 0, 0, SWP_MOVE | SWP_ACTIVATE,
       {{WM_ADJUSTWINDOWPOS, Sent},
        {WM_WINDOWPOSCHANGED, Sent | Mp2, MPVOID, MPFROMLONG(SWP_MOVE)},
        {WM_ACTIVATE, Sent | Mp1 | Window, MPFROMLONG(TRUE), MPVOID, other},
        {WM_SETFOCUS, Sent | Mp2 | Window, MPVOID, MPFROMLONG(TRUE), other}}},
      {"hide", notebook, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE,
       {{WM_ADJUSTWINDOWPOS, Sent}, {WM_SHOW, Sent | Mp1, MPFROMLONG(FALSE)}}},
      {"no adjusting asked", notebook, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW | SWP_NOADJUST,
       {{WM_SHOW, Sent | Mp1, MPFROMLONG(TRUE)}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what the pump at the end of the previous turn recorded, so that each comparison sees
    // one WinSetWindowPos alone.
    sequence.Clear();
    ASSERT_TRUE(WinSetWindowPos(c.hwnd, c.behind, c.x, c.y, c.cx, c.cy, c.fl));
    EXPECT_TRUE(msgseq::Matches("window", sequence.Messages(), c.expected));
    msgseq::Pump(hab);
  }
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(notebook, &swp));
  // Position and size still come from "move and size"; hiding and showing have not touched them.
  EXPECT_EQ(swp.x, 5);
  EXPECT_EQ(swp.cx, 100);
  // The notebook was given HWND_TOP, but without SWP_ZORDER it stays below mover.
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), mover);
}

// From the top down the children stand high, low at first; low, high after HWND_TOP with the flag;
// then high, low after HWND_BOTTOM, and still so when low is put behind high.
TEST_F(WindowTest, ZOrderChangesOnlyWithTheFlag) {
  HWND top = Top(0, 0, 100, 100);
  HWND low = Child(top, 1, 0, 0, 10, 10);
  HWND high = Child(top, 2, 0, 0, 10, 10);
  ASSERT_EQ(WinQueryWindow(top, QW_TOP), high);
  WinSetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_MOVE);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), high);
  WinSetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), low);
  EXPECT_EQ(WinQueryWindow(low, QW_NEXT), high);
  WinSetWindowPos(low, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(top, QW_BOTTOM), low);
  WinSetWindowPos(low, high, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(high, QW_NEXT), low);
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(low, &swp));
  // A query fills hwndInsertBehind with the sibling directly in front.
  EXPECT_EQ(swp.hwndInsertBehind, high);
}

// Changes the SWP in place, and WinSetWindowPos carries on with the changed numbers. Other
// messages go to PaintingProc and are recorded as usual.
MRESULT LimitingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_ADJUSTWINDOWPOS) {
    // Tracking limits the way a frame applies them.
    auto *swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
    // Without SWP_SIZE, cx and cy carry no request, so there is nothing to limit.
    if (swp->fl & SWP_SIZE) {
      // The lower limit is applied first, then the upper one: a width of 1000 stays 1000 and then
      // becomes 300, while on the next line a height of 10 becomes 40.
      swp->cx = std::min<LONG>(std::max<LONG>(swp->cx, 50), 300);
      swp->cy = std::min<LONG>(std::max<LONG>(swp->cy, 40), 200);
    }
    // Returning here keeps the message from PaintingProc, so it is not recorded and the expected
    // sequence of the test below starts with WM_WINDOWPOSCHANGED.
    return nullptr;
  }
  return PaintingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, TheWindowMayAdjustWhatItIsGiven) {
  HWND frame = Top(0, 0, 100, 100);
  ASSERT_NE(WinSubclassWindow(frame, LimitingProc), nullptr);
  Settle();
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 1000, 10, SWP_SIZE);
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.cx, 300);
  EXPECT_EQ(swp.cy, 40);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_WINDOWPOSCHANGED, Sent},
      {WM_SIZE, Sent | Mp1 | Mp2, MPFROM2SHORT(100, 100), MPFROM2SHORT(300, 40)},
  }));
}

TEST_F(WindowTest, FocusMovesBetweenFramesWithActivation) {
  HWND first = Top(0, 0, 100, 100);
  HWND second = Top(200, 0, 100, 100);
  HWND list = Child(first, 1002, 0, 0, 50, 50);
  HWND field = Child(second, 7, 0, 0, 50, 50);
  Settle();
  // Makes first the active frame, so that the next call has both a focus and an activation to take
  // away.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, list));
  sequence.Clear();
  // The losing side is told before the gaining side, with the two activation messages in between.
  // In WM_SETFOCUS mp1 names the other window of the pair: field when list loses the focus, list
  // when field gains it.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_SETFOCUS, Sent | Window | Mp1 | Mp2, MPFROMHWND(field), MPFROMLONG(FALSE), list},
      {WM_ACTIVATE, Sent | Window | Mp1, MPFROMLONG(FALSE), MPVOID, first},
      {WM_ACTIVATE, Sent | Window | Mp1, MPFROMLONG(TRUE), MPVOID, second},
      {WM_SETFOCUS, Sent | Window | Mp1 | Mp2, MPFROMHWND(list), MPFROMLONG(TRUE), field},
  }));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), second);
  // The active window comes to the top.
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), second);

  // Within one frame there is no activation.
  HWND field2 = Child(second, 8, 60, 0, 20, 20);
  sequence.Clear();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field2));
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_SETFOCUS, Sent | Window | Mp2, MPVOID, MPFROMLONG(FALSE), field},
      {WM_SETFOCUS, Sent | Window | Mp2, MPVOID, MPFROMLONG(TRUE), field2},
  }));
}

TEST_F(WindowTest, DisabledHiddenOrDestroyedWindowsGiveUpTheFocus) {
  HWND top = Top(0, 0, 100, 100);
  HWND a = Child(top, 1, 0, 0, 50, 50);
  HWND b = Child(top, 2, 50, 0, 50, 50);
  Settle();
  // The focus is not on b, so WM_ENABLE is all that is sent.
  ASSERT_TRUE(WinEnableWindow(b, FALSE));
  EXPECT_TRUE(msgseq::Matches(sequence, {{WM_ENABLE, Sent | Window | Mp1, MPFROMLONG(FALSE), MPVOID, b}}));
  EXPECT_FALSE(WinIsWindowEnabled(b));
  EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, b));

  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
  // Disabling the focus window passes the focus to its parent; hiding it, further down, does the
  // same.
  WinEnableWindow(a, FALSE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), top);

  // A disabled window is refused the focus, so a has to be enabled before it can take it again.
  WinEnableWindow(a, TRUE);
  WinSetFocus(HWND_DESKTOP, a);
  WinShowWindow(a, FALSE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), top);

  WinShowWindow(a, TRUE);
  WinSetFocus(HWND_DESKTOP, a);
  sequence.Clear();
  // The focus leaves a before WM_DESTROY arrives, so its procedure hears of the loss while the
  // window still exists.
  WinDestroyWindow(a);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_SETFOCUS, Sent | Window | Mp2, MPVOID, MPFROMLONG(FALSE), a},
      {WM_SETFOCUS, Sent | Window | Mp2, MPVOID, MPFROMLONG(TRUE), top},
      {WM_DESTROY, Sent | Window, MPVOID, MPVOID, a},
  }));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), top);
  WinDestroyWindow(top);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
}

// A notebook gives the focus to a page's list box while the page is still
// hidden, just before it shows the page.
TEST_F(WindowTest, AHiddenWindowMayTakeTheFocus) {
  HWND top = Top(0, 0, 100, 100);
  HWND page = Child(top, 1, 0, 0, 50, 50);
  HWND list = Child(page, 1002, 0, 0, 40, 40);
  Settle();
  WinShowWindow(page, FALSE);
  // The order matters: hiding a window that already has the focus takes it away, but here the page
  // is hidden first. Showing it afterwards must leave the focus on the list.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, list));
  WinShowWindow(page, TRUE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
}

// Answers the two window parameter messages and leaves the rest to PaintingProc. The text is
// static, so windows sharing this procedure would share one text; the test subclasses a single
// label.
MRESULT TextKeepingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A control that keeps its text itself, in upper case.
  static std::string kept;
  // For other messages mp1 need not be a pointer to WNDPARAMS, so params is not read until msg has
  // been checked.
  auto *params = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
  if (msg == WM_SETWINDOWPARAMS && (params->fsStatus & WPM_TEXT)) {
    kept = params->pszText;
    // std::toupper is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char.
    for (char &ch : kept) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return MRFROMLONG(TRUE);
  }
  if (msg == WM_QUERYWINDOWPARAMS) {
    if (params->fsStatus & WPM_CCHTEXT) params->cchText = static_cast<ULONG>(kept.size());
    if (params->fsStatus & WPM_TEXT) snprintf(params->pszText, params->cchText, "%s", kept.c_str());
    return MRFROMLONG(TRUE);
  }
  return PaintingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, WindowTextGoesThroughTheWindowParameters) {
  HWND top = Top(0, 0, 10, 10);
  HWND label = Child(top, 1008, 0, 0, 5, 5);
  // Room for seven characters and the closing zero: the title of 20 characters comes back as
  // "Informa", while its length is still reported as 20.
  char buf[8];
  ASSERT_TRUE(WinSetWindowText(top, "Information Notebook"));
  EXPECT_EQ(WinQueryWindowTextLength(top), 20);
  EXPECT_EQ(WinQueryWindowText(top, sizeof buf, buf), 7);
  EXPECT_STREQ(buf, "Informa");
  ASSERT_TRUE(WinSetDlgItemText(top, 1008, "abc"));
  EXPECT_EQ(WinQueryDlgItemText(top, 1008, sizeof buf, buf), 3u);
  EXPECT_STREQ(buf, "abc");
  // From here on the label's text is kept by the procedure. Getting "QUIET" back for "quiet" shows
  // that both setting and querying reach it as messages.
  WinSubclassWindow(label, TextKeepingProc);
  WinSetWindowText(label, "quiet");
  EXPECT_EQ(WinQueryWindowText(label, sizeof buf, buf), 5);
  EXPECT_STREQ(buf, "QUIET");
  // No window has this handle. The buffer still holds "QUIET", so the empty string shows that a
  // failed query clears it.
  EXPECT_EQ(WinQueryWindowText(0x10FFFFFF, sizeof buf, buf), 0);
  EXPECT_STREQ(buf, "");
}

}  // namespace
}  // namespace coretest
