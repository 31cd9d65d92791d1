// Input finds its window when the queue hands it out: a capture taken on a
// press holds for the release that came with it, a window kept disabled by a
// modal dialog gets nothing and the dialog comes forward; and what the host
// does to a host window comes back as the window system's own operations.
#include "display/headless/headless.h"
#include "window_fixture.h"

#include <pm/frame.h>

namespace {

using coretest::WindowTest;

bool Got(const msgseq::Sequence &sequence, ULONG msg, HWND hwnd) {
  for (const msgseq::Received &r : sequence.Messages())
    if (r.msg == msg && r.hwnd == hwnd) return true;
  return false;
}

MRESULT CapturingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_BUTTON1DOWN) WinSetCapture(HWND_DESKTOP, hwnd);
  if (msg == WM_BUTTON1UP) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  return coretest::PaintingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, AReleaseInTheSamePollAsItsPressGoesToTheWindowThatTookTheCapture) {
  ASSERT_TRUE(WinRegisterClass(hab, "TestCapturing", CapturingProc, 0, 8));
  HWND pressed = Top(0, 0, 100, 100, WS_VISIBLE, CLR_WHITE, "TestCapturing");
  HWND other = Top(200, 0, 100, 100);
  Settle();
  // Both arrive before the loop runs: the release is over the other window.
  pm::HeadlessInject(pm::InputEvent{pm::InputKind::ButtonDown, 50, 50, 1});
  pm::HeadlessInject(pm::InputEvent{pm::InputKind::ButtonUp, 250, 50, 1});
  msgseq::Pump(hab);
  EXPECT_TRUE(Got(sequence, WM_BUTTON1DOWN, pressed));
  EXPECT_TRUE(Got(sequence, WM_BUTTON1UP, pressed));
  for (const msgseq::Received &r : sequence.Messages()) EXPECT_NE(r.hwnd, other) << msgseq::MessageName(r.msg);
}

TEST_F(WindowTest, InputForAWindowKeptDisabledByAModalDialogGoesNowhereAndTheDialogComesForward) {
  HWND owner = Top(0, 0, 400, 300);
  HWND dialog = WinCreateWindow(HWND_DESKTOP, "TestWindow", "dialog", WS_VISIBLE, 500, 0, 100, 100, owner, HWND_TOP,
                                2, nullptr, nullptr);
  HWND unrelated = Top(700, 0, 100, 100);
  WinSetActiveWindow(HWND_DESKTOP, owner);
  WinEnableWindow(owner, FALSE);
  Settle();
  pm::HeadlessClick(50, 50);
  msgseq::Pump(hab);
  for (const msgseq::Received &r : sequence.Messages())
    EXPECT_FALSE(r.hwnd == owner && r.msg >= WM_BUTTON1DOWN && r.msg <= WM_BUTTON3DBLCLK) << msgseq::MessageName(r.msg);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), dialog);
  // The host's close and activation of the disabled window do the same.
  WinSetActiveWindow(HWND_DESKTOP, unrelated);
  Settle();
  pm::InputEvent close{pm::InputKind::HostClose};
  close.hwnd = owner;
  pm::HeadlessInject(close);
  msgseq::Pump(hab);
  EXPECT_FALSE(sequence.Contains(WM_CLOSE));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
}

TEST_F(WindowTest, WhatTheHostDoesToAHostWindowIsCarriedOutOnTheWindow) {
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_SYSMENU;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "TestWindow", "frame", 0, 0, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  WinSetWindowPos(frame, HWND_TOP, 10, 20, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  Settle();
  const auto inject = [&](pm::InputKind kind, LONG x = 0, LONG y = 0, LONG cx = 0, LONG cy = 0) {
    pm::InputEvent e{kind, x, y};
    e.hwnd = frame;
    e.cx = cx;
    e.cy = cy;
    pm::HeadlessInject(e);
    msgseq::Pump(hab);
  };
  // Moved and sized by the window manager: the client is sized with the frame.
  inject(pm::InputKind::HostPlace, 40, 50, 320, 240);
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.x, 40);
  EXPECT_EQ(swp.y, 50);
  EXPECT_EQ(swp.cx, 320);
  EXPECT_EQ(swp.cy, 240);
  EXPECT_TRUE(Got(sequence, WM_SIZE, client));
  // Activated by a click in the host's task list.
  WinSetActiveWindow(HWND_DESKTOP, NULLHANDLE);
  inject(pm::InputKind::HostActivate);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  // Minimised and restored from the host, as the frame's own button and
  // system menu ask for it: a posted WM_SYSCOMMAND that a subclass can see.
  msgseq::Sequence framed("frame");
  {
    msgseq::Recorder recorder(frame, framed);
    inject(pm::InputKind::HostMinimize);
    EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
    inject(pm::InputKind::HostRestore);
    EXPECT_FALSE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
  }
  std::vector<msgseq::Received> commands = framed.Messages();
  std::erase_if(commands, [](const msgseq::Received &r) { return r.msg != WM_SYSCOMMAND; });
  const msgseq::Expect kCommands[] = {
      {WM_SYSCOMMAND, msgseq::Posted | msgseq::Mp1 | msgseq::Mp2, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE)},
      {WM_SYSCOMMAND, msgseq::Posted | msgseq::Mp1 | msgseq::Mp2, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, FALSE)},
  };
  EXPECT_TRUE(msgseq::Matches("frame", commands, kCommands));
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.cx, 320);
  // The focus went to another program.
  inject(pm::InputKind::HostDeactivate);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
  // The host's close button: the frame hands WM_CLOSE to its client.
  sequence.Clear();
  inject(pm::InputKind::HostClose);
  EXPECT_TRUE(Got(sequence, WM_CLOSE, client));
  WinDestroyWindow(frame);
}

}  // namespace
