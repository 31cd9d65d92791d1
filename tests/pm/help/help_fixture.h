// A thread on the headless display with a fixture help library found along
// HELP, and windows to press F1 in.
#pragma once

#include "display/headless/headless.h"
#include "support/headless_desktop.h"
#include "support/msgseq.h"
#include "support/scratch.h"

#include <pm/gpi.h>
#include <pm/help.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace helptest {

inline constexpr const char *kFixtureLibrary =
    ":title Fixture Library Title\n"
    ":panel 1000 General Help\n"
    "How to use the notebook.\n"
    ":panel 2000 List Help\n"
    "The list of entries.\n";

inline MRESULT PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
    WinFillRect(hps, &rcl, CLR_PALEGRAY);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class HelpTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "HelpTestWindow", PlainProc, 0, 8));
    scratch.Write("lib/TEST.HLP", kFixtureLibrary);
    // The first directory does not exist: HELP is a list searched in order.
    help.emplace("HELP", (scratch / "missing") + ":" + (scratch / "lib"));
  }
  void TearDown() override {
    help.reset();
    HeadlessDesktopTest::TearDown();
  }

 public:
  HELPINIT Init(PHELPTABLE table, const char *library = "TEST.HLP") {
    HELPINIT init{};
    init.cb = 44;
    init.phtHelpTable = table;
    init.pszHelpWindowTitle = const_cast<PSZ>("KLIV Help");
    init.pszHelpLibraryName = const_cast<PSZ>(library);
    return init;
  }

  HWND Top(ULONG id, HWND owner = NULLHANDLE, LONG x = 10, LONG y = 10) {
    return WinCreateWindow(HWND_DESKTOP, "HelpTestWindow", "top", WS_VISIBLE, x, y, 300, 200, owner, HWND_TOP,
                           id, nullptr, nullptr);
  }
  HWND Child(HWND parent, ULONG id) {
    return WinCreateWindow(parent, "HelpTestWindow", nullptr, WS_VISIBLE, 10, 10, 50, 30, parent, HWND_TOP,
                           id, nullptr, nullptr);
  }

  // Presses F1 in hwnd as the user would: hwnd has the focus.
  void PressF1In(HWND hwnd) {
    WinSetFocus(HWND_DESKTOP, hwnd);
    msgseq::Pump(hab);
    pm::HeadlessKey(VK_F1);
    msgseq::Pump(hab);
  }

  // The top-level window holding the focus: the help window's frame after a request.
  static HWND FocusFrame() {
    HWND hwnd = WinQueryFocus(HWND_DESKTOP);
    while (hwnd != NULLHANDLE && WinQueryWindow(hwnd, QW_PARENT) != HWND_DESKTOP)
      hwnd = WinQueryWindow(hwnd, QW_PARENT);
    return hwnd;
  }
  std::string FocusTitle() {
    CHAR text[256] = "";
    WinQueryWindowText(FocusFrame(), sizeof text, text);
    return text;
  }

  kliv::test::ScratchDir scratch;
  std::optional<kliv::test::ScopedEnv> help;
};

}  // namespace helptest
