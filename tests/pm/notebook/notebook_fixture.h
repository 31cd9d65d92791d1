// A visible top-level owner with a notebook child on the headless display.
// The owner answers BKN_PAGESELECTED the way an application does: it asks for
// the page's window and, for a page that has none yet, makes one and hands it
// to the notebook. It notes what it saw at the moment of each notification.
#pragma once

#include "support/headless_desktop.h"
#include "support/msgseq.h"

#include <pm/gpi.h>
#include <pm/notebook.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace nbtest {

// Sets up a fresh message queue, window classes and owner window for each test, and lets the
// owner's window procedure play the application's part. When a notebook reports a page selection,
// the procedure queries the notebook, stores a Selection and only then supplies a missing page
// window. Tests and window procedures meet in the single state behind Owner(), which SetUp resets.
// If a sequence is attached there, both window procedures record each message in it before
// handling it.
struct Selection {
  ULONG cur = 0;
  ULONG now = 0;
  HWND book = NULLHANDLE;
  MRESULT data = nullptr;       // BKM_QUERYPAGEDATA during the notification
  HWND windowBefore = NULLHANDLE;  // the page's window when the notification came
  bool windowShown = false;      // whether that window was visible then
};

// makePages set to false lets a test watch a notebook whose pages get no window. The sequence is
// borrowed from the test, and null turns recording off.
struct OwnerState {
  std::vector<Selection> selections;
  bool makePages = true;
  msgseq::Sequence *sequence = nullptr;
};

// A static inside an inline function is one object for the whole program, so the window
// procedures, which receive no pointer to the fixture, see the same state as the tests.
inline OwnerState &Owner() {
  static OwnerState state;
  return state;
}

// Painting goes through WinBeginPaint and WinEndPaint, which validate the window; without them
// WM_PAINT would keep coming.
inline MRESULT PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (Owner().sequence) msgseq::Record(*Owner().sequence, hwnd, msg, mp1, mp2);
  if (msg == WM_PAINT) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
    WinFillRect(hps, &rcl, CLR_YELLOW);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (Owner().sequence) msgseq::Record(*Owner().sequence, hwnd, msg, mp1, mp2);
  // The upper half of mp1 is the notification code. The control id in the lower half is not
  // checked, so a notebook with another id is served too.
  if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BKN_PAGESELECTED) {
    auto *notify = static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2));
    // The initializer fills cur, now and book by position, so the order of the fields in Selection
    // matters; swapping the two ULONGs would still compile.
    Selection s{notify->ulPageIdCur, notify->ulPageIdNew, notify->hwndBook};
    s.data = WinSendMsg(notify->hwndBook, BKM_QUERYPAGEDATA, MPFROMLONG(notify->ulPageIdNew), MPVOID);
    s.windowBefore = HWNDFROMMP(WinSendMsg(notify->hwndBook, BKM_QUERYPAGEWINDOWHWND,
                                           MPFROMLONG(notify->ulPageIdNew), MPVOID));
    s.windowShown = s.windowBefore != NULLHANDLE && WinIsWindowVisible(s.windowBefore);
    // Stored before the page window is made, so the record shows the state on arrival, and a
    // notification raised by the messages below would be listed after this one.
    Owner().selections.push_back(s);
    // A page that already has a window keeps it. An unknown page is answered with -1, not
    // NULLHANDLE, so nothing is made for it either.
    if (Owner().makePages && s.windowBefore == NULLHANDLE) {
      // The size of 10 by 10 is only a start, since pages with BKA_AUTOPAGESIZE are sized by the
      // notebook. Adding 100 to the page id keeps the window ids clear of the notebook's own 10.
      HWND page = WinCreateWindow(hwnd, "NbTestPage", nullptr, WS_VISIBLE, 0, 0, 10, 10, hwnd, HWND_TOP,
                                  100 + notify->ulPageIdNew, nullptr, nullptr);
      WinSendMsg(notify->hwndBook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(notify->ulPageIdNew), MPFROMHWND(page));
    }
    return nullptr;
  }
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline constexpr ULONG kBookStyle = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BKS_STATUSTEXTCENTER | BKS_SPIRALBIND |
                                    BKS_MAJORTABRIGHT | BKS_BACKPAGESBR;
inline constexpr USHORT kPageStyle = BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE;

class NotebookTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    Owner() = OwnerState{};
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "NbTestOwner", OwnerProc, CS_CLIPCHILDREN, 8));
    ASSERT_TRUE(WinRegisterClass(hab, "NbTestPage", PageProc, 0, 8));
    owner = WinCreateWindow(HWND_DESKTOP, "NbTestOwner", "owner", WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 600, 400,
                            NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(owner, NULLHANDLE);
  }
  void TearDown() override {
    Owner().sequence = nullptr;
    WinDestroyWindow(owner);
    HeadlessDesktopTest::TearDown();
  }

  // By default the book fills the whole owner. The font is set explicitly so that text sizes do
  // not hang on the system default.
  HWND MakeBook(LONG cx = 600, LONG cy = 400, ULONG style = kBookStyle) {
    HWND book = WinCreateWindow(owner, WC_NOTEBOOK, nullptr, style, 0, 0, cx, cy, owner, HWND_TOP, 10, nullptr,
                                nullptr);
    const char font[] = "8.Helv.ISO";
    WinSetPresParam(book, PP_FONTNAMESIZE, sizeof font, const_cast<char *>(font));
    return book;
  }
  // Answers the new page's id, or 0 when the insertion is refused. ref matters for BKA_NEXT and
  // BKA_PREV, which place the page relative to another.
  static ULONG Insert(HWND book, USHORT order = BKA_LAST, ULONG ref = 0, USHORT style = kPageStyle) {
    return LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, MPFROMLONG(ref), MPFROM2SHORT(style, order)));
  }
  // 0 means that there is no such page in that direction; an unknown ref or position gives
  // BOOKERR_INVALID_PARAMETERS as a ULONG, which is not 0.
  static ULONG Query(HWND book, USHORT which, ULONG ref = 0, USHORT kind = 0) {
    return LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPFROMLONG(ref), MPFROM2SHORT(which, kind)));
  }
  static ULONG Top(HWND book) { return Query(book, BKA_TOP); }
  static HWND PageWindow(HWND book, ULONG id) {
    return HWNDFROMMP(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), MPVOID));
  }
  // A book of n pages with tab and status texts, tabs sized to fit "Page 20".
  std::vector<ULONG> Fill(HWND book, int n) {
    std::vector<ULONG> ids;
    for (int i = 1; i <= n; ++i) {
      ULONG id = Insert(book);
      std::string tab = "Page " + std::to_string(i), status = "Status of page " + std::to_string(i);
      // The strings last for one pass of the loop, which is enough because the notebook copies the
      // text.
      WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab.c_str()));
      WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(status.c_str()));
      ids.push_back(id);
    }
    return ids;
  }
  void Settle() { msgseq::Pump(hab); }
  // The notebook point (x, y) on the desktop.
  POINTL OnDesktop(HWND book, LONG x, LONG y) {
    POINTL pt{x, y};
    // The point is converted in place. Both windows count y upwards from their bottom edge.
    WinMapWindowPoints(book, HWND_DESKTOP, &pt, 1);
    return pt;
  }

  HWND owner = NULLHANDLE;
};

}  // namespace nbtest
