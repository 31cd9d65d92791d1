// A list box on the headless display, owned by a top-level window whose
// procedure records what it receives, measures owner-drawn items and draws
// them in colours that tell the selection apart.
#pragma once

#include "controls/listbox.h"
#include "display/display.h"
#include "display/headless/headless.h"
#include "gpi/colors.h"
#include "support/headless_desktop.h"
#include "support/msgseq.h"

#include <pm/gpi.h>
#include <pm/listbox.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace lbtest {

inline constexpr USHORT kListId = 1002;
inline constexpr LONG kItemHeight = 20;
// Owner colours: a selected item's fill and an unselected one's.
inline constexpr LONG kOwnerSelected = CLR_RED;
inline constexpr LONG kOwnerPlain = CLR_GREEN;

// How the owner answers WM_DRAWITEM.
enum class OwnerAnswer { DrawAndMoveRect, DrawAndKeepRect, LeaveToListBox };

struct OwnerConfig {
  msgseq::Sequence *sequence = nullptr;
  LONG measure = kItemHeight;
  OwnerAnswer answer = OwnerAnswer::DrawAndMoveRect;
  std::vector<OWNERITEM> drawn;  // every record as received
  std::vector<std::string> drawnFonts;
  // Runs first for every message, for owners that act on what they receive.
  std::function<void(ULONG msg, MPARAM mp1, MPARAM mp2)> hook;
};

inline OwnerConfig &Owner() {
  static OwnerConfig config;
  return config;
}

inline MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  OwnerConfig &owner = Owner();
  if (owner.sequence) msgseq::Record(*owner.sequence, hwnd, msg, mp1, mp2);
  if (owner.hook) owner.hook(msg, mp1, mp2);
  switch (msg) {
    case WM_MEASUREITEM:
      return MRFROMLONG(static_cast<ULONG>(owner.measure));
    case WM_DRAWITEM: {
      auto *item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
      owner.drawn.push_back(*item);
      FONTMETRICS fm{};
      GpiQueryFontMetrics(item->hps, sizeof(fm), &fm);
      owner.drawnFonts.push_back(fm.szFacename + std::string(":") + std::to_string(fm.sNominalPointSize));
      if (owner.answer == OwnerAnswer::LeaveToListBox) return MRFROMLONG(FALSE);
      // Drawn past the item on purpose: the list box clips to it.
      RECTL all{item->rclItem.xLeft, item->rclItem.yBottom - 50, item->rclItem.xRight, item->rclItem.yTop + 50};
      WinFillRect(item->hps, &all, item->fsState ? kOwnerSelected : kOwnerPlain);
      if (owner.answer == OwnerAnswer::DrawAndMoveRect) item->rclItem.xLeft = item->rclItem.xRight = 100000;
      return MRFROMLONG(TRUE);
    }
    case WM_PAINT: {
      RECTL rcl;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
      WinFillRect(hps, &rcl, CLR_WHITE);
      WinEndPaint(hps);
      return nullptr;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

inline pm::Pel Rgb(LONG colour) {
  return *pm::ResolveColor(pm::PsAttributes{}, colour, pm::ColorRole::Foreground);
}

class ListBoxTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    Owner() = OwnerConfig{};
    Owner().sequence = &owner;
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(pm::RegisterListBoxClass(hab));
    ASSERT_TRUE(WinRegisterClass(hab, "ListOwner", OwnerProc, 0, 8));
    for (ULONG noise : {WM_MOUSEMOVE, WM_CONTROLPOINTER, WM_PAINT, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE,
                        WM_WINDOWPOSCHANGED, WM_ADJUSTWINDOWPOS, WM_SHOW, WM_CREATE, WM_BUTTON1DOWN,
                        WM_BUTTON1UP, WM_BUTTON1CLICK, WM_BUTTON1DBLCLK, WM_FOCUSCHANGE, WM_CHAR}) {
      owner.Ignore(noise);
    }
    top = WinCreateWindow(HWND_DESKTOP, "ListOwner", "owner", WS_VISIBLE, 0, 0, 400, 300, NULLHANDLE, HWND_TOP, 1,
                          nullptr, nullptr);
    ASSERT_NE(top, NULLHANDLE);
    WinSetActiveWindow(HWND_DESKTOP, top);
  }
  void TearDown() override {
    Owner().sequence = nullptr;
    WinDestroyWindow(top);
    HeadlessDesktopTest::TearDown();
  }

  // A list box at (x, y) of the owner, cx by cy.
  HWND MakeList(ULONG style, LONG x = 10, LONG y = 10, LONG cx = 200, LONG cy = 202) {
    HWND list = WinCreateWindow(top, WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | style, x, y, cx, cy, top, HWND_TOP,
                                kListId, nullptr, nullptr);
    listX = x;
    listY = y;
    return list;
  }
  void Fill(HWND list, int count, const char *prefix = "item ") {
    for (int i = 0; i < count; ++i) {
      std::string text = prefix + std::to_string(i);
      WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text.c_str()));
    }
  }
  LONG Selection(HWND list) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID)));
  }
  LONG Top(HWND list) { return static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID))); }
  void Settle() {
    msgseq::Pump(hab);
    owner.Clear();
    Owner().drawn.clear();
    Owner().drawnFonts.clear();
  }
  // Desktop pel at a point of the list box.
  pm::Pel ListPel(LONG x, LONG y) { return pm::DisplayDesktop().At(listX + x, listY + y); }
  // Notifications the owner got, in order.
  std::vector<USHORT> Notifications() {
    std::vector<USHORT> codes;
    for (const msgseq::Received &r : owner.Messages()) {
      if (r.msg == WM_CONTROL && SHORT1FROMMP(r.mp1) == kListId) codes.push_back(SHORT2FROMMP(r.mp1));
    }
    return codes;
  }
  // One input event at a point of the list box, handled before the next
  // comes, as a user's hand gives them.
  void Inject(pm::InputKind kind, LONG x, LONG y) {
    pm::InputEvent e{kind, listX + x, listY + y, kind == pm::InputKind::MouseMove ? 0 : 1};
    pm::HeadlessInject(e);
    msgseq::Pump(hab);
  }
  void Click(LONG x, LONG y) {
    pm::HeadlessClick(listX + x, listY + y);
    msgseq::Pump(hab);
  }

  HWND top = NULLHANDLE;
  LONG listX = 0, listY = 0;
  msgseq::Sequence owner{"owner"};
};

}  // namespace lbtest
