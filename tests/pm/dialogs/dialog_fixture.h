// A thread with a queue on the headless display, with the standard classes
// the dialogs here use. Until a frame class of its own is registered, a plain
// stand-in takes the class name, so that templates can be built.
#pragma once

#include "core/window.h"
#include "core/window_class.h"
#include "core/window_table.h"
#include "display/headless/headless.h"
#include "support/headless_desktop.h"
#include "support/msgseq.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace dialogtest {

inline MRESULT StandInProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
    WinFillRect(hps, &rcl, SYSCLR_DIALOGBACKGROUND);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A key as the keyboard gives it: down with its character, then up.
inline void Key(USHORT vk, ULONG character = 0, bool ctrl = false, bool shift = false) {
  pm::InputEvent down;
  down.kind = pm::InputKind::Key;
  down.virtualKey = vk;
  down.character = character;
  down.ctrl = ctrl;
  down.shift = shift;
  pm::HeadlessInject(down);
  pm::InputEvent up = down;
  up.keyUp = true;
  up.character = 0;
  pm::HeadlessInject(up);
}

inline std::string ClassOf(HWND hwnd) {
  const pm::Window *w = pm::FindRealWindow(hwnd);
  return w && w->windowClass ? w->windowClass->name : std::string();
}

// The pel of a top-level window's surface, in that window's coordinates.
inline ULONG PelOf(HWND top, LONG x, LONG y) {
  const pm::Window *w = pm::FindRealWindow(top);
  if (!w || !w->top || !w->top->surface) return 0xFFFFFFFF;
  return w->top->surface->At(x, y) & 0xFFFFFF;
}

class DialogTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    HeadlessDesktopTest::SetUp();
    for (PCSZ name : {WC_FRAME}) {
      if (!pm::FindClass(name)) {
        ASSERT_TRUE(WinRegisterClass(hab, name, StandInProc, 0, 16));
      }
    }
  }
};

}  // namespace dialogtest
