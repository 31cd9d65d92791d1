// Owner drawing: what the owner is asked and when, what the record holds,
// and how the list box honours the owner's answer on the screen.
#include "listbox_fixture.h"

namespace lbtest {
namespace {

using msgseq::Mp1;
using msgseq::Sent;

// The list box's geometry: a one-pel border, the scroll bar at the right.
constexpr LONG kAreaLeft = 1;
constexpr LONG kAreaRight = 200 - 1 - 20;
constexpr LONG kAreaTop = 201;

TEST_F(ListBoxTest, OwnerIsAskedForTheHeightOnceAndDrawsOnlyVisibleItems) {
  HWND list = MakeList(LS_OWNERDRAW);
  ASSERT_NE(list, NULLHANDLE);
  EXPECT_TRUE(msgseq::Matches(owner, {{WM_MEASUREITEM, Sent | Mp1, MPFROMSHORT(kListId)}}));
  WinSetPresParam(list, PP_FONTNAMESIZE, 10, const_cast<char *>("12.Courier"));
  static int records[50];
  Fill(list, 50, "");
  for (LONG i = 0; i < 50; ++i) WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(i), MPFROMP(&records[i]));
  Settle();
  WinInvalidateRect(list, nullptr, FALSE);
  msgseq::Pump(hab);
  // Ten rows of 20 pels fit; nothing more is drawn, and nobody asks for the height again.
  const std::vector<OWNERITEM> &drawn = Owner().drawn;
  ASSERT_EQ(drawn.size(), 10u);
  EXPECT_FALSE(owner.Contains(WM_MEASUREITEM));
  for (LONG i = 0; i < 10; ++i) {
    const OWNERITEM &item = drawn[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.idItem, i);
    EXPECT_EQ(item.hwnd, list);
    EXPECT_EQ(item.hItem, reinterpret_cast<std::uintptr_t>(&records[i]));
    EXPECT_EQ(item.rclItem.xLeft, kAreaLeft);
    EXPECT_EQ(item.rclItem.xRight, kAreaRight);
    EXPECT_EQ(item.rclItem.yTop, kAreaTop - i * kItemHeight);
    EXPECT_EQ(item.rclItem.yBottom, kAreaTop - (i + 1) * kItemHeight);
    EXPECT_EQ(item.fsState, FALSE);
    EXPECT_EQ(Owner().drawnFonts[static_cast<std::size_t>(i)], "Courier:120");
  }
  // After scrolling, the items now in view and only they are drawn.
  Settle();
  WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(30), MPVOID);
  msgseq::Pump(hab);
  ASSERT_EQ(Owner().drawn.size(), 10u);
  EXPECT_EQ(Owner().drawn.front().idItem, 30);
  EXPECT_EQ(Owner().drawn.back().idItem, 39);
}

TEST_F(ListBoxTest, SelectingNotifiesThenRedrawsTheItemsWhoseStateChanged) {
  HWND list = MakeList(LS_OWNERDRAW);
  Fill(list, 20);
  Settle();
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(3), MPFROMLONG(TRUE));
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(owner, {
      {WM_CONTROL, Sent | Mp1, MPFROM2SHORT(kListId, LN_SELECT)},
      {WM_DRAWITEM, Sent | Mp1, MPFROMSHORT(kListId)},
  }));
  ASSERT_EQ(Owner().drawn.size(), 1u);
  EXPECT_EQ(Owner().drawn[0].idItem, 3);
  EXPECT_EQ(Owner().drawn[0].fsState, TRUE);
  EXPECT_EQ(Owner().drawn[0].fsStateOld, FALSE);
  Settle();
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(5), MPFROMLONG(TRUE));
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(owner, {
      {WM_CONTROL, Sent | Mp1, MPFROM2SHORT(kListId, LN_SELECT)},
      {WM_DRAWITEM, Sent},
      {WM_DRAWITEM, Sent},
  }));
  ASSERT_EQ(Owner().drawn.size(), 2u);
  EXPECT_EQ(Owner().drawn[0].idItem, 3);
  EXPECT_EQ(Owner().drawn[0].fsState, FALSE);
  EXPECT_EQ(Owner().drawn[0].fsStateOld, TRUE);
  EXPECT_EQ(Owner().drawn[1].idItem, 5);
  EXPECT_EQ(Owner().drawn[1].fsState, TRUE);
  // Selecting the selected item again says nothing.
  Settle();
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(5), MPFROMLONG(TRUE));
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(owner, {}));
}

TEST_F(ListBoxTest, TheOwnersAnswerDecidesWhoShowsTheSelection) {
  struct Case {
    const char *name;
    OwnerAnswer answer;
    pm::Pel selected;
    pm::Pel plain;
  };
  const pm::Pel red = Rgb(kOwnerSelected), green = Rgb(kOwnerPlain);
  const Case cases[] = {
      // The owner moved the rectangle away: its drawing stands as it is.
      {"moved", OwnerAnswer::DrawAndMoveRect, red, green},
      // The rectangle left in place with fsState set: the list box inverts it.
      {"kept", OwnerAnswer::DrawAndKeepRect, red ^ 0xFFFFFF, green},
      // FALSE: the list box draws the item and its highlight itself.
      {"false", OwnerAnswer::LeaveToListBox,
       static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0)),
       static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Owner().answer = c.answer;
    HWND list = MakeList(LS_OWNERDRAW);
    Fill(list, 20);
    WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
    msgseq::Pump(hab);
    // Row 1 is selected, rows 0 and 2 are not; pels away from the text.
    EXPECT_EQ(ListPel(170, kAreaTop - kItemHeight - 10), c.selected);
    EXPECT_EQ(ListPel(170, kAreaTop - 10), c.plain);
    EXPECT_EQ(ListPel(170, kAreaTop - 2 * kItemHeight - 10), c.plain);
    // The owner's drawing stays inside its item: the rows beside it and the
    // owner window above the list box keep their own pels.
    EXPECT_EQ(ListPel(170, kAreaTop - kItemHeight - 1), c.selected);
    EXPECT_EQ(ListPel(170, kAreaTop - kItemHeight), c.plain);
    EXPECT_EQ(ListPel(170, kAreaTop - 2 * kItemHeight), c.selected);
    EXPECT_EQ(ListPel(170, kAreaTop - 2 * kItemHeight - 1), c.plain);
    EXPECT_EQ(ListPel(100, 210), Rgb(CLR_WHITE));
    WinDestroyWindow(list);
    msgseq::Pump(hab);
  }
}

// While the list has the focus its selected item wears a dotted frame, over
// the owner's drawing too; without the focus, and on other items, none.
TEST_F(ListBoxTest, TheSelectedItemShowsTheFocusOnlyWhileTheListHasIt) {
  const pm::Pel textColour = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0));
  const pm::Pel hiliteText = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEFOREGROUND, 0));
  struct Case {
    ULONG style;
    pm::Pel frame, selected, plain;
  };
  const Case cases[] = {
      {LS_OWNERDRAW, textColour, Rgb(kOwnerSelected), Rgb(kOwnerPlain)},
      {0, hiliteText, static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0)),
       static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.style);
    HWND list = MakeList(c.style);
    Fill(list, 20, "");
    WinSendMsg(list, LM_SETITEMHEIGHT, MPFROMLONG(kItemHeight), MPVOID);
    WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
    msgseq::Pump(hab);
    // A pel inside three corners of row 1 (selected), and one of row 0.
    const LONG row1Top = kAreaTop - kItemHeight - 2, row1Bottom = kAreaTop - 2 * kItemHeight + 1;
    auto corners = [&] {
      return std::vector<pm::Pel>{ListPel(kAreaLeft + 1, row1Top), ListPel(kAreaLeft + 1, row1Bottom),
                                  ListPel(kAreaRight - 2, row1Bottom), ListPel(kAreaLeft + 1, kAreaTop - 2)};
    };
    const std::vector<pm::Pel> bare{c.selected, c.selected, c.selected, c.plain};
    EXPECT_EQ(corners(), bare);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, list));
    msgseq::Pump(hab);
    EXPECT_EQ(corners(), (std::vector<pm::Pel>{c.frame, c.frame, c.frame, c.plain}));
    WinSetFocus(HWND_DESKTOP, top);
    msgseq::Pump(hab);
    EXPECT_EQ(corners(), bare);
    WinDestroyWindow(list);
    msgseq::Pump(hab);
  }
}

// A row cut by the bottom of the list: the owner draws past its item (the
// fixture's owner always does), and the clip keeps the border whole.
TEST_F(ListBoxTest, APartlyShownRowLeavesTheBorderWhole) {
  HWND list = MakeList(LS_OWNERDRAW, 10, 10, 200, 2 + 4 * kItemHeight + 7);
  Fill(list, 20);
  msgseq::Pump(hab);
  const pm::Pel frame = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0));
  for (LONG top : {0, 3, 10}) {
    SCOPED_TRACE(top);
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(top), MPVOID);
    msgseq::Pump(hab);
    EXPECT_EQ(ListPel(170, 0), frame);
    EXPECT_EQ(ListPel(170, 1), Rgb(kOwnerPlain));  // the cut row is drawn down to the border
  }
}

TEST_F(ListBoxTest, AListBoxThatDrawsItselfShowsTheTextInItsFont) {
  HWND list = MakeList(0);
  WinSetPresParam(list, PP_FONTNAMESIZE, 8, const_cast<char *>("20.Helv"));
  HPS hps = WinGetPS(list);
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof(fm), &fm);
  WinReleasePS(hps);
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0xFFFF), MPFROMP("WWWW"));
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0xFFFF), MPFROMP("WWWW"));
  msgseq::Pump(hab);
  // The rows are as high as the font; the text lands in the first row only.
  const pm::Pel back = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
  auto inkInRow = [&](LONG row) {
    int ink = 0;
    for (LONG y = kAreaTop - (row + 1) * fm.lMaxBaselineExt; y < kAreaTop - row * fm.lMaxBaselineExt; ++y) {
      for (LONG x = kAreaLeft; x < 80; ++x) ink += ListPel(x, y) != back;
    }
    return ink;
  };
  EXPECT_GT(inkInRow(0), 20);
  EXPECT_GT(inkInRow(1), 20);
  EXPECT_EQ(inkInRow(2), 0);
  EXPECT_FALSE(owner.Contains(WM_MEASUREITEM));
  EXPECT_FALSE(owner.Contains(WM_DRAWITEM));
}

TEST_F(ListBoxTest, AnOwnerMayDestroyOrEmptyTheListWhileItIsTold) {
  struct Case {
    const char *name;
    ULONG when;
    bool destroy;  // else delete every item
  };
  const Case cases[] = {
      {"destroyed on LN_SELECT", WM_CONTROL, true},
      {"destroyed while drawing", WM_DRAWITEM, true},
      {"emptied while drawing", WM_DRAWITEM, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = MakeList(LS_OWNERDRAW);
    Fill(list, 30);
    msgseq::Pump(hab);
    Owner().answer = OwnerAnswer::LeaveToListBox;
    Owner().hook = [&](ULONG msg, MPARAM, MPARAM) {
      if (msg != c.when) return;
      Owner().hook = nullptr;
      if (c.destroy) {
        WinDestroyWindow(list);
      } else {
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
      }
    };
    // A click selects (LN_SELECT) and the selected row is drawn.
    WinInvalidateRect(list, nullptr, FALSE);
    Click(50, kAreaTop - 10);
    msgseq::Pump(hab);
    EXPECT_EQ(WinIsWindow(hab, list), c.destroy ? FALSE : TRUE);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    if (!c.destroy) {
      EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 0u);
    }
    Owner().hook = nullptr;
    WinDestroyWindow(list);
    msgseq::Pump(hab);
  }
}

}  // namespace
}  // namespace lbtest
