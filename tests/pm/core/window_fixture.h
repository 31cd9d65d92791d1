// A thread with a queue on the headless display, and a window class whose
// procedure records what it receives and paints itself in its own colour.
#pragma once

#include "support/headless_desktop.h"
#include "support/msgseq.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace coretest {

// Each test window's colour, by window; painting fills the update area with it.
inline std::map<HWND, LONG> &Colours() {
  static std::map<HWND, LONG> colours;
  return colours;
}

inline msgseq::Sequence *&Messages() {
  static msgseq::Sequence *sequence = nullptr;
  return sequence;
}

inline MRESULT PaintingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (Messages()) msgseq::Record(*Messages(), hwnd, msg, mp1, mp2);
  if (msg == WM_PAINT) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
    auto it = Colours().find(hwnd);
    if (it != Colours().end()) WinFillRect(hps, &rcl, it->second);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class WindowTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    HeadlessDesktopTest::SetUp();
    Colours().clear();
    Messages() = &sequence;
    ASSERT_TRUE(WinRegisterClass(hab, "TestWindow", PaintingProc, 0, 8));
    ASSERT_TRUE(WinRegisterClass(hab, "TestMoveNotify", PaintingProc, CS_MOVENOTIFY, 8));
    // Noise that no test here is about.
    sequence.Ignore(WM_MOUSEMOVE);
    sequence.Ignore(WM_CONTROLPOINTER);
  }
  void TearDown() override {
    Messages() = nullptr;
    HeadlessDesktopTest::TearDown();
  }

  HWND Top(LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE, LONG colour = CLR_WHITE,
           const char *cls = "TestWindow") {
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, cls, "top", style, x, y, cx, cy, NULLHANDLE, HWND_TOP, 1, nullptr,
                                nullptr);
    Colours()[hwnd] = colour;
    return hwnd;
  }
  HWND Child(HWND parent, ULONG id, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE,
             LONG colour = CLR_BLUE) {
    HWND hwnd = WinCreateWindow(parent, "TestWindow", nullptr, style, x, y, cx, cy, parent, HWND_TOP, id, nullptr,
                                nullptr);
    Colours()[hwnd] = colour;
    return hwnd;
  }
  // Handles everything queued, then forgets what was recorded so far.
  void Settle() {
    msgseq::Pump(hab);
    sequence.Clear();
  }

  msgseq::Sequence sequence{"window"};
};

}  // namespace coretest
