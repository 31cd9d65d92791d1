// Timers, and input delivered from the headless display.
#include "window_fixture.h"

#include "display/headless/headless.h"
#include "dos/codepage.h"

#include <chrono>
#include <thread>

namespace coretest {
namespace {

using msgseq::Mp1;
using msgseq::Mp2;
using msgseq::Optional;
using msgseq::Posted;
using msgseq::Sent;
using msgseq::Window;

// Checks timers by sleeping past their expiry and reading the queue directly, and input by
// injecting clicks, wheel turns and keys into the headless display. The input tests share one
// order: build the windows, settle, inject, pump the queue, then compare the recorded sequence
// with the expected messages. In those lists Posted and Sent say how a message must arrive, flags
// such as Window and Mp1 say which fields count, and Optional entries may be absent. Focus,
// activation, capture and the enabled state decide which window receives the input, so the tests
// set them before injecting.
TEST_F(WindowTest, TimerZeroFiresInOrderWithPostsAndStops) {
  HWND top = Top(0, 0, 10, 10);
  Settle();
  // The result is TRUE and not the timer's id, since an id of 0 could not be told from failure.
  ASSERT_EQ(WinStartTimer(hab, top, 0, 20), TRUE);
  // 30 ms is past the first expiry at 20 ms but short of the second at 40 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Due before this post, so it comes first.
  WinPostMsg(top, WM_USER, MPVOID, MPVOID);
  QMSG qmsg;
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_TIMER);
  EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), 0);
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_USER);
  // WinGetMsg waits for the next expiry.
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_TIMER);
  ASSERT_TRUE(WinStopTimer(hab, top, 0));
  // The timer is already gone, so stopping it again fails.
  EXPECT_FALSE(WinStopTimer(hab, top, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // The sleep outlasts the interval, so a timer still running would have left a message here.
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, ADueTimerQueuesOneMessageAtATime) {
  HWND top = Top(0, 0, 10, 10);
  Settle();
  WinStartTimer(hab, top, 5, 1);
  // Many 1 ms intervals pass while nothing reads the queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  QMSG qmsg;
  int timers = 0;
  while (WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER, PM_NOREMOVE) && timers < 10) {
    WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER, PM_REMOVE);
    ++timers;
    if (WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER, PM_NOREMOVE)) break;
  }
  EXPECT_EQ(timers, 1);
  // Stopping drops the one already waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  WinStopTimer(hab, top, 5);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(WindowTest, TimersNeedTheOwnThreadAndGoWithTheirWindow) {
  HWND top = Top(0, 0, 10, 10);
  ULONG id = WinStartTimer(hab, NULLHANDLE, 0, 1000);
  // Without a window the system picks the id. It lies above TID_USERMAX, clear of the ids a
  // program may choose, and is needed to stop the timer.
  EXPECT_GT(id, TID_USERMAX);
  EXPECT_TRUE(WinStopTimer(hab, NULLHANDLE, id));
  ULONG other = 0;
  // The other thread has an anchor block of its own, but top belongs to this thread, so the timer
  // is refused with 0.
  std::thread([&] { other = WinStartTimer(WinInitialize(0), top, 1, 10); }).join();
  EXPECT_EQ(other, 0u);
  WinStartTimer(hab, top, 1, 1);
  WinDestroyWindow(top);
  // The 1 ms timer would have expired by now if it had outlived its window.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  QMSG qmsg;
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(WindowTest, ClicksGoToTheWindowUnderThePointerInItsCoordinates) {
  HWND top = Top(100, 100, 200, 200);
  HWND child = Child(top, 1, 50, 50, 40, 40);
  Settle();
  // The position is in screen coordinates. Taking off 100,100 for top and 50,50 for child leaves
  // 160 - 150 = 10 and 170 - 150 = 20 in the child.
  ASSERT_TRUE(pm::HeadlessClick(160, 170));
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_ACTIVATE, Optional},
      {WM_SETFOCUS, Optional},
      {WM_BUTTON1DOWN, Posted | Window | Mp1, MPFROM2SHORT(10, 20), MPVOID, child},
      {WM_BUTTON1UP, Posted | Window | Mp1, MPFROM2SHORT(10, 20), MPVOID, child},
      {WM_BUTTON1CLICK, Posted | Window, MPVOID, MPVOID, child},
      {WM_PAINT, Optional},
  }));
  // The click landed in the child, but it is the top-level window that becomes active.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), top);
  sequence.Clear();
  // This point lies in top but outside the child, which starts at 150,150 on the screen. Top is
  // already active, so no activation messages are allowed for this time.
  pm::HeadlessClick(105, 105);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_BUTTON1DOWN, Posted | Window | Mp1, MPFROM2SHORT(5, 5), MPVOID, top},
      {WM_BUTTON1UP, Posted | Window, MPVOID, MPVOID, top},
      {WM_BUTTON1CLICK, Posted | Window, MPVOID, MPVOID, top},
  }));
}

// The wheel goes to the window under the pointer, whichever has the focus or
// the capture; unhandled, it climbs to the parent in the parent's coordinates.
TEST_F(WindowTest, TheWheelTurnsTheWindowUnderThePointerAndClimbsToItsParent) {
  HWND top = Top(100, 100, 200, 200);
  HWND child = Child(top, 1, 50, 50, 40, 40);
  HWND other = Child(top, 2, 120, 120, 40, 40);
  Settle();
  WinSetActiveWindow(HWND_DESKTOP, top);
  WinSetFocus(HWND_DESKTOP, other);
  // Other now has both the focus and the capture, so a wheel message routed by either would show
  // up in the wrong window.
  WinSetCapture(HWND_DESKTOP, other);
  Settle();
  sequence.Clear();
  ASSERT_TRUE(pm::HeadlessWheel(160, 170, -WHEEL_DELTA));
  msgseq::Pump(hab);
  // The display's message is posted to the child at 10,20. The child leaves it unhandled, so it is
  // sent on to top with the same point as 60,70. The low half of mp2 holds the turn, and the cast
  // keeps the bits of the negative value.
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_MOUSEWHEEL, Posted | Window | Mp1 | Mp2, MPFROM2SHORT(10, 20),
       MPFROM2SHORT(static_cast<USHORT>(-WHEEL_DELTA), 0), child},
      {WM_MOUSEWHEEL, Sent | Window | Mp1 | Mp2, MPFROM2SHORT(60, 70),
       MPFROM2SHORT(static_cast<USHORT>(-WHEEL_DELTA), 0), top},
  }));
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  // A disabled window is not turned.
  WinEnableWindow(child, FALSE);
  sequence.Clear();
  pm::HeadlessWheel(160, 170, WHEEL_DELTA);
  msgseq::Pump(hab);
  // Looks at the whole sequence, so the wheel must not pass from the disabled child to its enabled
  // parent either.
  EXPECT_FALSE(sequence.Contains(WM_MOUSEWHEEL));
}

TEST_F(WindowTest, TwoQuickClicksMakeADoubleClickAndAThirdStartsAgain) {
  HWND top = Top(0, 0, 100, 100);
  Settle();
  WinSetActiveWindow(HWND_DESKTOP, top);
  Settle();
  // The clicks are one pel apart, which is still close enough for a double click. The third
  // follows just as quickly but begins a new count, so its press is a plain WM_BUTTON1DOWN.
  pm::HeadlessClick(10, 10);
  pm::HeadlessClick(11, 10);
  pm::HeadlessClick(11, 11);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_BUTTON1DOWN, Posted},
      {WM_BUTTON1UP, Posted},
      {WM_BUTTON1CLICK, Posted},
      {WM_BUTTON1DBLCLK, Posted},
      {WM_BUTTON1UP, Posted},
      {WM_BUTTON1DOWN, Posted},
      {WM_BUTTON1UP, Posted},
      {WM_BUTTON1CLICK, Posted},
  }));
  // Clicks far apart, or slower than the double-click time, stay single.
  sequence.Clear();
  LONG dbl = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
  pm::InputEvent down{pm::InputKind::ButtonDown, 50, 50, 1};
  pm::InputEvent up{pm::InputKind::ButtonUp, 50, 50, 1};
  // Setting the times by hand tests the limit without sleeping.
  down.time = 100000;
  up.time = 100001;
  pm::HeadlessInject(down);
  pm::HeadlessInject(up);
  // The second press comes dbl + 2 after the first one. Both are at 50,50, so time alone keeps
  // them from forming a double click.
  down.time = up.time = 100002 + static_cast<ULONG>(dbl);
  pm::HeadlessInject(down);
  pm::HeadlessInject(up);
  msgseq::Pump(hab);
  EXPECT_FALSE(sequence.Contains(WM_BUTTON1DBLCLK));
}

TEST_F(WindowTest, ADisabledWindowGetsNoInputAndCaptureTakesItAll) {
  HWND top = Top(0, 0, 100, 100);
  HWND button = Child(top, 2, 10, 10, 30, 30);
  Settle();
  WinSetActiveWindow(HWND_DESKTOP, top);
  WinEnableWindow(button, FALSE);
  Settle();
  pm::HeadlessClick(20, 20);
  pm::HeadlessKey(VK_NEWLINE, 0x0D);
  WinSetFocus(HWND_DESKTOP, button);  // refused
  msgseq::Pump(hab);
  // No message of any kind may name the button, which covers the click, the key and the refused
  // focus change.
  for (const msgseq::Received &r : sequence.Messages()) EXPECT_NE(r.hwnd, button) << msgseq::MessageName(r.msg);
  // A disabled frame takes its children's input away too.
  WinEnableWindow(button, TRUE);
  // The button itself is enabled again here, so only its parent's state can hold the click back.
  WinEnableWindow(top, FALSE);
  sequence.Clear();
  pm::HeadlessClick(20, 20);
  msgseq::Pump(hab);
  EXPECT_FALSE(sequence.Contains(WM_BUTTON1DOWN));
  WinEnableWindow(top, TRUE);
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, button));
  sequence.Clear();
  // This is outside the button, which covers 10 to 40. Capture brings the click to it all the
  // same, in its own coordinates: 90 - 10 = 80.
  pm::HeadlessClick(90, 90);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_BUTTON1DOWN, Posted | Window | Mp1, MPFROM2SHORT(80, 80), MPVOID, button},
      {WM_BUTTON1UP, Posted | Window, MPVOID, MPVOID, button},
      {WM_BUTTON1CLICK, Posted | Window, MPVOID, MPVOID, button},
  }));
  // Gives the capture back so that it does not outlast the test.
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

TEST_F(WindowTest, KeysReachTheFocusWindowAsCharacterMessages) {
  HWND top = Top(0, 0, 100, 100);
  HWND list = Child(top, 1002, 0, 0, 50, 50);
  Settle();
  WinSetFocus(HWND_DESKTOP, list);
  Settle();
  pm::HeadlessKey(VK_NEWLINE, 0x0D);
  // Built by hand because the test needs the Ctrl state, the character and the scan code in one
  // event.
  pm::InputEvent ctrlF{pm::InputKind::Key};
  ctrlF.ctrl = true;
  ctrlF.character = 'f';
  ctrlF.scanCode = 33;
  pm::HeadlessInject(ctrlF);
  pm::HeadlessText("a");
  msgseq::Pump(hab);
  // The low half of mp1 holds the KC_ flags. The repeat count and the scan code sit in its third
  // and fourth bytes.
  auto flags = [](const msgseq::Received &r) { return SHORT1FROMMP(r.mp1); };
  std::vector<msgseq::Received> chars;
  for (const msgseq::Received &r : sequence.Messages()) {
    // Keeps only what reached the list, because characters it does not handle are passed on and
    // would otherwise appear twice.
    if (r.msg == WM_CHAR && r.hwnd == list) chars.push_back(r);
  }
  // Four are needed for the indexes used below: Enter down, Enter up, Ctrl+F and the letter a.
  // More may follow.
  ASSERT_GE(chars.size(), 4u);
  // Enter: down with its virtual key and character, then up.
  EXPECT_EQ(flags(chars[0]) & (KC_VIRTUALKEY | KC_CHAR | KC_KEYUP), KC_VIRTUALKEY | KC_CHAR);
  EXPECT_EQ(SHORT2FROMMP(chars[0].mp2), VK_NEWLINE);
  EXPECT_EQ(SHORT1FROMMP(chars[0].mp2), 0x0D);
  EXPECT_EQ(CHAR3FROMMP(chars[0].mp1), 1);  // repeat count
  EXPECT_TRUE(flags(chars[1]) & KC_KEYUP);
  // Ctrl+F carries its character with KC_CTRL, as accelerators want it.
  EXPECT_EQ(flags(chars[2]) & (KC_CTRL | KC_CHAR), KC_CTRL | KC_CHAR);
  EXPECT_EQ(SHORT1FROMMP(chars[2].mp2), 'f');
  EXPECT_EQ(CHAR4FROMMP(chars[2].mp1), 33);
  EXPECT_EQ(flags(chars[3]) & KC_CHAR, KC_CHAR);
  EXPECT_EQ(SHORT1FROMMP(chars[3].mp2), 'a');
}

// Text input in UTF-8: a character of three or four bytes comes whole, its
// bytes in order from the low byte of mp2 up.
TEST_F(WindowTest, TypedTextOfLongUtf8CharactersComesWhole) {
  if (pm::ProcessCodePage() != 1208) GTEST_SKIP() << "the process code page is not UTF-8";
  HWND top = Top(0, 0, 100, 100);
  WinSetFocus(HWND_DESKTOP, top);
  Settle();
  pm::HeadlessText("\xC3\xA9\xE3\x83\x95\xF0\x9F\x98\x80");
  msgseq::Pump(hab);
  std::vector<ULONG> chars;
  for (const msgseq::Received &r : sequence.Messages())
    if (r.msg == WM_CHAR && r.hwnd == top && (SHORT1FROMMP(r.mp1) & KC_CHAR)) chars.push_back(LONGFROMMP(r.mp2));
  EXPECT_EQ(chars, (std::vector<ULONG>{0xA9C3, 0x9583E3, 0x80989FF0}));
}

// Answers WM_TRANSLATEACCEL itself and hands the rest to PaintingProc. It has to record that
// message here because it returns before PaintingProc could see it.
MRESULT AcceleratorProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TRANSLATEACCEL) {
    msgseq::Record(*Messages(), hwnd, msg, mp1, mp2);
    // Ctrl+F becomes command 6552 of this window, the way an accelerator table does it.
    auto *qmsg = static_cast<PQMSG>(PVOIDFROMMP(mp1));
    USHORT fs = SHORT1FROMMP(qmsg->mp1);
    // Setting bit 0x20 turns F (0x46) into f (0x66), so both cases match. Key releases are left
    // out, or one keystroke would give two commands.
    if ((fs & KC_CTRL) && (fs & KC_CHAR) && (SHORT1FROMMP(qmsg->mp2) | 0x20) == 'f' && !(fs & KC_KEYUP)) {
      *qmsg = QMSG{hwnd, WM_COMMAND, MPFROMSHORT(6552), MPVOID, qmsg->time, qmsg->ptl, 0};
      // TRUE reports that the message has been rewritten in place, so the command is delivered and
      // not the key.
      return MRFROMLONG(TRUE);
    }
    // FALSE leaves the message as it was, and the key goes on as a character.
    return MRFROMLONG(FALSE);
  }
  return PaintingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, KeysAreOfferedUpTheParentsAsAcceleratorsFirst) {
  HWND dialog = Top(0, 0, 100, 100);
  HWND list = Child(dialog, 1002, 0, 0, 50, 50);
  // Only the dialog translates keys. The list declines them, which is what makes the offer move up
  // to its parent.
  WinSubclassWindow(dialog, AcceleratorProc);
  WinSetFocus(HWND_DESKTOP, list);
  Settle();
  pm::InputEvent ctrlF{pm::InputKind::Key};
  ctrlF.ctrl = true;
  // A capital F, so the test also covers the case folding in AcceleratorProc.
  ctrlF.character = 'F';
  pm::HeadlessInject(ctrlF);
  pm::HeadlessText("x");
  msgseq::Pump(hab);
  // Ctrl+F is offered to the list, then to the dialog, which turns it into the command, so no
  // WM_CHAR follows for it. The x is declined by both and only then arrives at the list as a
  // character.
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_TRANSLATEACCEL, Sent | Window, MPVOID, MPVOID, list},
      {WM_TRANSLATEACCEL, Sent | Window, MPVOID, MPVOID, dialog},
      {WM_COMMAND, Posted | Window | Mp1, MPFROMSHORT(6552), MPVOID, dialog},
      {WM_TRANSLATEACCEL, Sent | Window, MPVOID, MPVOID, list},
      {WM_TRANSLATEACCEL, Sent | Window, MPVOID, MPVOID, dialog},
      {WM_CHAR, Posted | Window, MPVOID, MPVOID, list},
      // What the list does not take goes on to its owner.
      {WM_CHAR, Sent | Window, MPVOID, MPVOID, dialog},
  }));
}

}  // namespace
}  // namespace coretest
