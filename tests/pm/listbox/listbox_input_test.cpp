// Keyboard and mouse on an owner-drawn list of 10,000 items: selection,
// scrolling with the scroll bar, and LN_ENTER on Enter and on a double-click.
#include "listbox_fixture.h"

namespace lbtest {
namespace {

constexpr LONG kCount = 10000;
constexpr LONG kAreaTop = 201;
constexpr LONG kBarX = 189;  // the middle of the vertical scroll bar

LONG RowY(LONG row) { return kAreaTop - row * kItemHeight - kItemHeight / 2; }

class BigListTest : public ListBoxTest {
 protected:
  void SetUp() override {
    ListBoxTest::SetUp();
    list = MakeList(LS_OWNERDRAW);
    ASSERT_NE(list, NULLHANDLE);
    Fill(list, kCount);
    for (LONG i = 0; i < kCount; ++i) {
      WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(i), MPFROMLONG(static_cast<ULONG>(i + 1)));
    }
    WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
    WinSetFocus(HWND_DESKTOP, list);
    Settle();
  }
  void Key(USHORT vk) {
    pm::HeadlessKey(vk);
    msgseq::Pump(hab);
  }

  HWND list = NULLHANDLE;
};

// The wheel scrolls the list under the pointer three rows a notch and
// leaves the selection alone; parts of a notch add up to the same.
TEST_F(BigListTest, TheWheelScrollsThreeRowsANotch) {
  struct Turn {
    const char *what;
    std::vector<LONG> deltas;
    LONG top;
  };
  const Turn turns[] = {
      {"a notch towards the user", {-WHEEL_DELTA}, 3},
      {"two more", {-WHEEL_DELTA, -WHEEL_DELTA}, 9},
      {"ten tenths of a notch", std::vector<LONG>(10, -WHEEL_DELTA / 10), 12},
      {"a third of a notch is a row", {-WHEEL_DELTA / 3}, 13},
      {"a notch away", {WHEEL_DELTA}, 10},
      {"past the start", {5 * WHEEL_DELTA}, 0},
  };
  for (const Turn &t : turns) {
    for (LONG d : t.deltas) pm::HeadlessWheel(listX + 50, listY + 100, d);
    msgseq::Pump(hab);
    EXPECT_EQ(Top(list), t.top) << t.what;
  }
  EXPECT_EQ(Selection(list), 0);
  EXPECT_TRUE(Notifications().empty());
  // Over the owner beside the list nothing scrolls.
  pm::HeadlessWheel(listX + 250, listY + 100, -WHEEL_DELTA);
  msgseq::Pump(hab);
  EXPECT_EQ(Top(list), 0);
}

// A list that shows fewer than three rows turns a page a notch.
TEST_F(ListBoxTest, TheWheelTurnsAPageOfAShortList) {
  HWND list = MakeList(LS_OWNERDRAW, 10, 10, 200, 2 + 2 * kItemHeight);
  Fill(list, 20);
  msgseq::Pump(hab);
  pm::HeadlessWheel(listX + 50, listY + 20, -WHEEL_DELTA);
  msgseq::Pump(hab);
  EXPECT_EQ(Top(list), 2);
}

TEST_F(BigListTest, KeysMoveTheSelectionAndKeepItInView) {
  struct Step {
    USHORT vk;
    LONG selection;
    LONG top;
  };
  // Ten rows show; a page moves nine.
  const Step steps[] = {
      {VK_DOWN, 1, 0},      {VK_DOWN, 2, 0},         {VK_PAGEDOWN, 11, 2},  {VK_PAGEUP, 2, 2},
      {VK_UP, 1, 1},        {VK_END, kCount - 1, kCount - 10},           {VK_DOWN, kCount - 1, kCount - 10},
      {VK_PAGEUP, kCount - 10, kCount - 10},          {VK_HOME, 0, 0},       {VK_UP, 0, 0},
  };
  LONG before = 0;
  for (const Step &s : steps) {
    owner.Clear();
    Key(s.vk);
    EXPECT_EQ(Selection(list), s.selection) << "vk " << s.vk;
    EXPECT_EQ(Top(list), s.top) << "vk " << s.vk;
    // One LN_SELECT when the selection moved, none when it stayed.
    std::vector<USHORT> expected;
    if (s.selection != before) expected.push_back(LN_SELECT);
    EXPECT_EQ(Notifications(), expected) << "vk " << s.vk;
    before = s.selection;
  }
  // Enter, on the main keyboard or the keypad, reports LN_ENTER.
  owner.Clear();
  Key(VK_NEWLINE);
  Key(VK_ENTER);
  EXPECT_EQ(Notifications(), (std::vector<USHORT>{LN_ENTER, LN_ENTER}));
}

TEST_F(BigListTest, ClickSelectsAndDoubleClickEnters) {
  Click(50, RowY(4));
  msgseq::Pump(hab);
  EXPECT_EQ(Selection(list), 4);
  EXPECT_EQ(Notifications(), std::vector<USHORT>{LN_SELECT});
  // A double-click on another item selects it and then reports LN_ENTER, so
  // the owner finds the entry that was double-clicked.
  owner.Clear();
  pm::HeadlessClick(listX + 50, listY + RowY(7));
  pm::HeadlessClick(listX + 51, listY + RowY(7));
  msgseq::Pump(hab);
  EXPECT_EQ(Notifications(), (std::vector<USHORT>{LN_SELECT, LN_ENTER}));
  EXPECT_EQ(Selection(list), 7);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(Selection(list)), MPVOID)), 8u);
  // Below the last item of a short list a click selects nothing.
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  Fill(list, 2);
  msgseq::Pump(hab);
  owner.Clear();
  Click(50, RowY(5));
  msgseq::Pump(hab);
  EXPECT_EQ(Selection(list), LIT_NONE);
  EXPECT_TRUE(Notifications().empty());
}

TEST_F(BigListTest, DraggingTheSelectionFollowsThePointer) {
  Inject(pm::InputKind::ButtonDown, 50, RowY(2));
  Inject(pm::InputKind::MouseMove, 60, RowY(6));
  EXPECT_EQ(Selection(list), 6);
  // Past the bottom edge the list scrolls under the pointer.
  Inject(pm::InputKind::MouseMove, 60, -5);
  Inject(pm::InputKind::MouseMove, 60, -6);
  EXPECT_EQ(Selection(list), 11);
  EXPECT_EQ(Top(list), 2);
  Inject(pm::InputKind::ButtonUp, 60, -6);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(BigListTest, TheScrollBarScrollsByLinePageAndThumb) {
  // The arrow at the bottom: one line; the trough below the thumb: a page.
  Click(kBarX, 10);
  EXPECT_EQ(Top(list), 1);
  Click(kBarX, 100);
  EXPECT_EQ(Top(list), 10);
  Click(kBarX, 195);
  EXPECT_EQ(Top(list), 9);
  // Scrolling leaves the selection where it was.
  EXPECT_EQ(Selection(list), 0);

  // Drag the thumb from its place to the middle of the track: the top item
  // follows to the middle of the list.
  WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(0), MPVOID);
  msgseq::Pump(hab);
  const LONG trackTop = 200 - 20;  // under the upper arrow
  Inject(pm::InputKind::ButtonDown, kBarX, trackTop - 3);
  ASSERT_EQ(WinQueryCapture(HWND_DESKTOP), list);
  Inject(pm::InputKind::MouseMove, kBarX, trackTop - 3 - 76);
  EXPECT_NEAR(Top(list), (kCount - 10) / 2, kCount / 100);
  // The thumb keeps following the pointer outside the list box.
  Inject(pm::InputKind::MouseMove, kBarX + 300, -100);
  EXPECT_EQ(Top(list), kCount - 10);
  Inject(pm::InputKind::ButtonUp, kBarX + 300, -100);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);

  // Only the rows in view are drawn after the scroll.
  Owner().drawn.clear();
  WinInvalidateRect(list, nullptr, FALSE);
  msgseq::Pump(hab);
  ASSERT_EQ(Owner().drawn.size(), 10u);
  EXPECT_EQ(Owner().drawn.front().idItem, kCount - 10);
}

TEST_F(BigListTest, AHeldArrowRepeatsAndTheThumbShowsWhereTheListIs) {
  const pm::Pel face = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  const pm::Pel trough = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_SCROLLBAR, 0));
  // The thumb starts under the upper arrow; the trough lies below it.
  EXPECT_EQ(ListPel(kBarX, 176), face);
  EXPECT_EQ(ListPel(kBarX, 100), trough);
  Inject(pm::InputKind::ButtonDown, kBarX, 10);
  EXPECT_EQ(Top(list), 1);
  // Held down, the arrow goes on scrolling after a pause.
  EXPECT_TRUE(msgseq::PumpUntil(hab, [&] { return Top(list) >= 4; }));
  Inject(pm::InputKind::ButtonUp, kBarX, 10);
  LONG released = Top(list);
  EXPECT_FALSE(msgseq::PumpUntil(hab, [&] { return Top(list) != released; }, 500));
  // At the end of the list the thumb sits at the bottom of the track.
  WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(kCount - 1), MPVOID);
  msgseq::Pump(hab);
  EXPECT_EQ(ListPel(kBarX, 176), trough);
  EXPECT_EQ(ListPel(kBarX, 25), face);
}

TEST_F(BigListTest, FocusChangesAreReported) {
  WinSetFocus(HWND_DESKTOP, top);
  msgseq::Pump(hab);
  WinSetFocus(HWND_DESKTOP, list);
  msgseq::Pump(hab);
  EXPECT_EQ(Notifications(), (std::vector<USHORT>{LN_KILLFOCUS, LN_SETFOCUS}));
}

}  // namespace
}  // namespace lbtest
