// A thread with a queue on the headless display, a client class that records
// what it receives, and helpers that press, drag and type as a user would.
#pragma once

#include "support/headless_desktop.h"
#include "support/msgseq.h"

#include "base/msg_time.h"
#include "display/backend.h"
#include "display/headless/headless.h"

#include <pm/frame.h>
#include <pm/gpi.h>
#include <pm/menu.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace frametest {

inline msgseq::Sequence *&ClientMessages() {
  static msgseq::Sequence *sequence = nullptr;
  return sequence;
}

// A client that erases nothing itself (the frame does it) and lets the
// default procedure do the rest, as an application's client would.
inline MRESULT RecordingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (ClientMessages()) msgseq::Record(*ClientMessages(), hwnd, msg, mp1, mp2);
  if (msg == WM_ERASEBACKGROUND) return MRFROMLONG(TRUE);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline MRESULT FailingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return MRFROMLONG(TRUE);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The flags of the program's main frame.
inline constexpr ULONG kMainFrameFlags = 0x481B;

class FrameTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "FrameTestClient", RecordingClientProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, 0));
    ASSERT_TRUE(WinRegisterClass(hab, "FrameTestFailing", FailingClientProc, 0, 0));
    ClientMessages() = &client;
    client.Ignore(WM_MOUSEMOVE);
    client.Ignore(WM_CONTROLPOINTER);
  }
  void TearDown() override {
    ClientMessages() = nullptr;
    HeadlessDesktopTest::TearDown();
  }

  // A standard window as the program makes its main frame, then placed and
  // shown as its start-up does.
  HWND MainFrame(LONG x = 100, LONG y = 100, LONG cx = 400, LONG cy = 300, ULONG flags = kMainFrameFlags) {
    ULONG fl = flags;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_ANIMATE, &fl, "FrameTestClient", nullptr, 0, 0, 1, &hwndClient);
    if (frame) WinSetWindowPos(frame, NULLHANDLE, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    msgseq::Pump(hab);
    return frame;
  }

  static SWP PosOf(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
  }

  // The desktop point at (x, y) of a window.
  static POINTL OnDesktop(HWND hwnd, LONG x, LONG y) {
    POINTL pt{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
    return pt;
  }

  // Each press comes a second after the one before, so that two presses at
  // one place never make a double-click.
  static void Mouse(pm::InputKind kind, POINTL at) {
    static ULONG clock = pm::CurrentMsgTime();
    pm::InputEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    e.button = kind == pm::InputKind::MouseMove ? 0 : 1;
    if (kind == pm::InputKind::ButtonDown) clock += 1000;
    e.time = clock;
    pm::HeadlessInject(e);
  }

  // Presses button 1 at from, moves to to in two steps and releases there,
  // and handles what follows. The moves come only once the press has taken
  // the pointer, as they would from a hand: input is given to windows when it
  // is read, so a release read together with the press would go to the
  // window under it rather than to the one tracking.
  void Drag(POINTL from, POINTL to) {
    Mouse(pm::InputKind::MouseMove, from);
    Mouse(pm::InputKind::ButtonDown, from);
    std::thread hand([from, to] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (WinQueryCapture(HWND_DESKTOP) == NULLHANDLE && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      Mouse(pm::InputKind::MouseMove, POINTL{(from.x + to.x) / 2, (from.y + to.y) / 2});
      Mouse(pm::InputKind::MouseMove, to);
      Mouse(pm::InputKind::ButtonUp, to);
    });
    msgseq::Pump(hab);
    hand.join();
    msgseq::Pump(hab);
  }

  static void Press(POINTL at) {
    Mouse(pm::InputKind::ButtonDown, at);
    Mouse(pm::InputKind::ButtonUp, at);
  }

  static void Key(USHORT vk) { pm::HeadlessKey(vk); }

  HWND hwndClient = NULLHANDLE;
  msgseq::Sequence client{"client"};
};

}  // namespace frametest
