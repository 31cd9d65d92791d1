// The system menu: its items, WM_INITMENU before every opening (with the
// start-up dialog's additions as the owner makes them), and choosing items by
// mouse, arrow keys and mnemonics.
#include "frame_fixture.h"

#include <string>
#include <vector>

namespace frametest {
namespace {

using msgseq::Mp1;
using msgseq::Mp2;
using msgseq::Sent;

constexpr USHORT kSeparatorId = 0x4441;
constexpr USHORT kCreditId = 0x4444;

PFNWP oldFrameProc = nullptr;
msgseq::Sequence *ownerMessages = nullptr;
std::vector<bool> shownAtInitMenu;

// What the start-up dialog does on each opening of its system menu: a
// separator the first time, two disabled credit lines after it the second
// time, nothing after that.
void AddCredits(HWND hwndSys) {
  WinEnableWindowUpdate(hwndSys, FALSE);
  const USHORT count = SHORT1FROMMR(WinSendMsg(hwndSys, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
  const USHORT last =
      SHORT1FROMMR(WinSendMsg(hwndSys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(count - 1)), MPVOID));
  if (last != kSeparatorId && last != kCreditId) {
    MENUITEM item{static_cast<SHORT>(count), MIS_SEPARATOR, 0, kSeparatorId, NULLHANDLE, 0};
    WinSendMsg(hwndSys, MM_INSERTITEM, MPFROMP(&item), MPFROMP(""));
  } else if (last == kSeparatorId) {
    const char *credits[] = {"Written by the KLIV team", "Thanks for watching"};
    for (int i = 0; i < 2; ++i) {
      MENUITEM item{static_cast<SHORT>(count + i), MIS_TEXT, MIA_DISABLED, kCreditId, NULLHANDLE, 0};
      char menutext[30];
      std::snprintf(menutext, sizeof menutext, "%s", credits[i]);
      WinSendMsg(hwndSys, MM_INSERTITEM, MPFROMP(&item), MPFROMP(menutext));
    }
  }
  WinEnableWindowUpdate(hwndSys, TRUE);
}

MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITMENU || msg == WM_MENUEND || msg == WM_SYSCOMMAND || msg == WM_CLOSE) {
    if (ownerMessages) msgseq::Record(*ownerMessages, hwnd, msg, mp1, mp2);
  }
  if (msg == WM_INITMENU) {
    shownAtInitMenu.push_back(WinIsWindowVisible(HWNDFROMMP(mp2)) != FALSE);
    AddCredits(HWNDFROMMP(mp2));
  }
  return oldFrameProc(hwnd, msg, mp1, mp2);
}

class SystemMenuTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ownerMessages = &owner;
    shownAtInitMenu.clear();
  }
  void TearDown() override {
    ownerMessages = nullptr;
    FrameTest::TearDown();
  }

  // The start-up dialog's frame: title bar and system menu in a dialog border.
  HWND DialogFrame() {
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, nullptr, "Information Notebook Starting...", 0, 0, 1001,
                                    nullptr);
    if (!frame) return NULLHANDLE;
    oldFrameProc = WinSubclassWindow(frame, OwnerProc);
    WinSetWindowPos(frame, NULLHANDLE, 300, 300, 400, 200, 0x8B);
    msgseq::Pump(hab);
    owner.Clear();
    return frame;
  }

  static HWND Pulldown(HWND frame) {
    MENUITEM item{};
    WinSendMsg(WinWindowFromID(frame, FID_SYSMENU), MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item));
    return item.hwndSubMenu;
  }

  static std::vector<USHORT> Ids(HWND menu) {
    std::vector<USHORT> ids;
    const LONG count = LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
      ids.push_back(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(i)), MPVOID)));
    }
    return ids;
  }

  // Opens the system menu with a click on its button and closes it with Esc.
  void OpenAndDismiss(HWND frame) {
    HWND button = WinWindowFromID(frame, FID_SYSMENU);
    Press(OnDesktop(button, 5, 5));
    Key(VK_ESC);
    msgseq::Pump(hab);
  }

  msgseq::Sequence owner{"owner"};
};

TEST_F(SystemMenuTest, ItemsFollowTheFrameStyle) {
  HWND dialog = DialogFrame();
  ASSERT_NE(dialog, NULLHANDLE);
  EXPECT_EQ(Ids(Pulldown(dialog)), (std::vector<USHORT>{SC_MOVE, 0, SC_CLOSE}));
  HWND main = MainFrame();
  ASSERT_NE(main, NULLHANDLE);
  HWND menu = Pulldown(main);
  EXPECT_EQ(Ids(menu), (std::vector<USHORT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, 0, SC_CLOSE}));
  MENUITEM item{};
  ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(SC_CLOSE, FALSE), MPFROMP(&item)));
  EXPECT_EQ(item.afStyle, MIS_TEXT | MIS_SYSCOMMAND);
  EXPECT_EQ(item.iPosition, 5);
  char text[32] = {};
  WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_CLOSE, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "~Close\tAlt+F4");
  // The frame's button finds its items through its submenu too.
  EXPECT_TRUE(WinSendMsg(WinWindowFromID(main, FID_SYSMENU), MM_QUERYITEM, MPFROM2SHORT(SC_MOVE, TRUE),
                         MPFROMP(&item)));
  EXPECT_EQ(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(99), MPVOID), MRFROMLONG(0xFFFFFFFFu));
  WinDestroyWindow(main);
  WinDestroyWindow(dialog);
}

TEST_F(SystemMenuTest, EachOpeningTakesTheOwnersAdditionsOneStepFurther) {
  HWND frame = DialogFrame();
  ASSERT_NE(frame, NULLHANDLE);
  HWND menu = Pulldown(frame);
  ASSERT_NE(menu, NULLHANDLE);
  const std::vector<USHORT> plain = Ids(menu);

  std::vector<LONG> heights;
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE(opening);
    owner.Clear();
    OpenAndDismiss(frame);
    EXPECT_TRUE(msgseq::Matches(owner, {
                                           {WM_INITMENU, Sent | Mp1 | Mp2, MPFROMSHORT(SC_SYSMENU), MPFROMHWND(menu)},
                                           {WM_MENUEND, Sent | Mp1 | Mp2, MPFROMSHORT(SC_SYSMENU), MPFROMHWND(menu)},
                                       }));
    heights.push_back(PosOf(menu).cy);
    EXPECT_FALSE(WinIsWindowVisible(menu));
  }
  // Asked each time before the menu showed.
  EXPECT_EQ(shownAtInitMenu, (std::vector<bool>{false, false, false}));

  std::vector<USHORT> expected = plain;
  expected.insert(expected.end(), {kSeparatorId, kCreditId, kCreditId});
  EXPECT_EQ(Ids(menu), expected);
  MENUITEM item{};
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(kSeparatorId, FALSE), MPFROMP(&item));
  EXPECT_EQ(item.afStyle, MIS_SEPARATOR);
  EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(kCreditId, FALSE), MPFROMSHORT(MIA_DISABLED)),
            MRFROMLONG(MIA_DISABLED));
  char text[30] = {};
  WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(kCreditId, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "Written by the KLIV team");
  // The menu was measured after the owner's changes: it grew twice, then stayed.
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_LT(heights[0], heights[1]);
  EXPECT_EQ(heights[1], heights[2]);
  WinDestroyWindow(frame);
}

TEST_F(SystemMenuTest, CloseIsChosenByMouseArrowsOrMnemonicAndPostsClose) {
  enum How { Mouse, ArrowUp, Mnemonic };
  for (How how : {Mouse, ArrowUp, Mnemonic}) {
    SCOPED_TRACE(how);
    HWND frame = DialogFrame();
    ASSERT_NE(frame, NULLHANDLE);
    HWND menu = Pulldown(frame);
    // One opening to learn where the menu shows, and to add the separator.
    OpenAndDismiss(frame);
    const SWP at = PosOf(menu);
    owner.Clear();
    HWND button = WinWindowFromID(frame, FID_SYSMENU);
    Press(OnDesktop(button, 5, 5));
    switch (how) {
      case Mouse: {
        // Move, a separator, Close and the first opening's separator; the
        // credits this opening adds come below, so count from the top.
        const LONG separator = 6;
        const LONG itemCy = (at.cy - 2 - 2 * separator) / 2;
        const LONG top = at.y + at.cy;
        Press(POINTL{at.x + at.cx / 2, top - 1 - itemCy - separator - itemCy / 2});
        break;
      }
      case ArrowUp:
        // From nothing selected, Up wraps to the last item that can be chosen.
        Key(VK_UP);
        Key(VK_ENTER);
        break;
      case Mnemonic: pm::HeadlessText("c"); break;
    }
    bool quit = false;
    msgseq::Pump(hab, 10000, &quit);
    EXPECT_TRUE(msgseq::Matches(owner, {
                                           {WM_INITMENU, Sent},
                                           {WM_MENUEND, Sent},
                                           {WM_SYSCOMMAND, Mp1, MPFROMSHORT(SC_CLOSE)},
                                           {WM_CLOSE},
                                       }));
    // Without a client, closing the frame ends the message loop.
    EXPECT_TRUE(quit);
    WinDestroyWindow(frame);
  }
}

TEST_F(SystemMenuTest, AltF4AndADoubleClickOnTheButtonClose) {
  enum How { AltF4, DoubleClick };
  for (How how : {AltF4, DoubleClick}) {
    SCOPED_TRACE(how);
    HWND frame = DialogFrame();
    ASSERT_NE(frame, NULLHANDLE);
    if (how == AltF4) {
      pm::InputEvent e;
      e.kind = pm::InputKind::Key;
      e.virtualKey = VK_F4;
      e.alt = true;
      pm::HeadlessInject(e);
    } else {
      // The first press opens the menu, the second (a double-click) closes it
      // and the frame.
      const POINTL at = OnDesktop(WinWindowFromID(frame, FID_SYSMENU), 5, 5);
      const ULONG now = pm::CurrentMsgTime();
      for (ULONG t : {now, now + 100}) {
        for (pm::InputKind kind : {pm::InputKind::ButtonDown, pm::InputKind::ButtonUp}) {
          pm::InputEvent e;
          e.kind = kind;
          e.x = at.x;
          e.y = at.y;
          e.button = 1;
          e.time = t;
          pm::HeadlessInject(e);
        }
      }
    }
    bool quit = false;
    msgseq::Pump(hab, 10000, &quit);
    EXPECT_TRUE(owner.Contains(WM_CLOSE));
    EXPECT_TRUE(quit);
    WinDestroyWindow(frame);
  }
}

TEST_F(SystemMenuTest, DisabledItemsCannotBeChosen) {
  HWND frame = DialogFrame();
  ASSERT_NE(frame, NULLHANDLE);
  HWND menu = Pulldown(frame);
  OpenAndDismiss(frame);
  OpenAndDismiss(frame);  // now with the disabled credits at the end
  const SWP at = PosOf(menu);
  owner.Clear();
  HWND button = WinWindowFromID(frame, FID_SYSMENU);
  Press(OnDesktop(button, 5, 5));
  Press(POINTL{at.x + at.cx / 2, at.y + 4});  // on the last credit line
  pm::HeadlessText("w");                       // the credit has no mnemonic; nothing else starts with it
  Key(VK_ESC);
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(owner, {{WM_INITMENU, Sent}, {WM_MENUEND, Sent}}));
  // From the first item, Down skips the separators and the credits.
  owner.Clear();
  WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPVOID);
  Key(VK_DOWN);  // Move -> Close
  Key(VK_DOWN);  // Close -> Move again, past the credits
  Key(VK_DOWN);  // Move -> Close
  Key(VK_ENTER);
  bool quit = false;
  msgseq::Pump(hab, 10000, &quit);
  EXPECT_TRUE(msgseq::Matches(owner, {
                                         {WM_SYSCOMMAND, Mp1, MPFROMSHORT(SC_SYSMENU)},
                                         {WM_INITMENU, Sent},
                                         {WM_MENUEND, Sent},
                                         {WM_SYSCOMMAND, Mp1, MPFROMSHORT(SC_CLOSE)},
                                         {WM_CLOSE},
                                     }));
  EXPECT_TRUE(quit);
  WinDestroyWindow(frame);
}

MRESULT EndingOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (ownerMessages && (msg == WM_MENUEND || msg == WM_SYSCOMMAND || msg == WM_COMMAND)) {
    msgseq::Record(*ownerMessages, hwnd, msg, mp1, mp2);
  }
  // Asks the open menu, from a message handled while it runs, to close.
  if (msg == WM_INITMENU) WinPostMsg(hwnd, WM_USER, mp2, MPVOID);
  if (msg == WM_USER) {
    WinSendMsg(HWNDFROMMP(mp1), MM_ENDMENUMODE, MPFROMLONG(TRUE), MPVOID);
    return nullptr;
  }
  return oldFrameProc(hwnd, msg, mp1, mp2);
}

TEST_F(SystemMenuTest, EndMenuModeClosesAnOpenMenuWithoutAChoice) {
  HWND frame = DialogFrame();
  ASSERT_NE(frame, NULLHANDLE);
  WinSubclassWindow(frame, EndingOwnerProc);
  HWND menu = Pulldown(frame);
  WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPVOID);
  msgseq::Pump(hab);
  EXPECT_FALSE(WinIsWindowVisible(menu));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  EXPECT_TRUE(msgseq::Matches(owner, {{WM_SYSCOMMAND, Mp1, MPFROMSHORT(SC_SYSMENU)}, {WM_MENUEND, Sent}}));
  WinDestroyWindow(frame);
}

TEST_F(SystemMenuTest, RestoreIsOfferedOnlyWhenMinimised) {
  HWND frame = MainFrame();
  ASSERT_NE(frame, NULLHANDLE);
  HWND menu = Pulldown(frame);
  auto disabled = [&](USHORT id) {
    return LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(MIA_DISABLED))) != 0;
  };
  WinSendMsg(frame, WM_INITMENU, MPFROMSHORT(SC_SYSMENU), MPFROMHWND(menu));
  EXPECT_TRUE(disabled(SC_RESTORE));
  EXPECT_FALSE(disabled(SC_MINIMIZE));
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPVOID);
  WinSendMsg(frame, WM_INITMENU, MPFROMSHORT(SC_SYSMENU), MPFROMHWND(menu));
  EXPECT_FALSE(disabled(SC_RESTORE));
  EXPECT_TRUE(disabled(SC_MINIMIZE));
  EXPECT_TRUE(disabled(SC_SIZE));
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace frametest
