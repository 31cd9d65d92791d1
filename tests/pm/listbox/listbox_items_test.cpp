// Items, handles, selection and the top index, driven through the list
// box's own messages.
#include "listbox_fixture.h"

#include <cstring>

namespace lbtest {
namespace {

// Drives a list box purely by messages and checks the answers, the item texts, the selection and
// the top index after each change. The tests share no list: each makes its own, fills it by
// insertion and follows how later insertions, deletions and selections shift the state. Answers
// pass through a signed conversion so that negative codes such as LIT_NONE and LIT_ERROR compare
// directly. Texts are read into a pre-marked buffer, which shows whether the list box wrote
// anything.
LONG Answer(MRESULT mr) { return static_cast<LONG>(LONGFROMMR(mr)); }

// The buffer starts as "?", so a result of "?" means that the query left it alone. cch must not
// exceed the 64 bytes of buf. The index travels in 16 bits, so this helper cannot reach items past
// 65535.
std::string TextOf(HWND list, LONG index, USHORT cch = 64) {
  char buf[64] = "?";
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), cch), MPFROMP(buf));
  return buf;
}

TEST_F(ListBoxTest, InsertPositionsAndRefusals) {
  HWND list = MakeList(0);
  struct Case {
    MPARAM position;
    const char *text;
    LONG answer;
  };
  // The 16-bit and 32-bit forms of the LIT_ values mean the same.
  const Case cases[] = {
      {MPFROMSHORT(0xFFFF), "delta", 0},
      {MPFROMLONG(static_cast<ULONG>(LIT_END)), "alpha", 1},
      {MPFROMLONG(0), "first", 0},
      {MPFROMLONG(2), "mid", 2},
      {MPFROMLONG(4), "end", 4},
      {MPFROMLONG(6), "too far", LIT_ERROR},
      {MPFROMLONG(static_cast<ULONG>(-4)), "bad", LIT_ERROR},
      {MPFROMLONG(5), nullptr, 5},  // no text: an empty item
  };
  // The cases build on each other. After "end" the list holds five items, so position 5 still
  // appends while position 6 is refused and leaves the count as it was.
  for (const Case &c : cases) {
    EXPECT_EQ(Answer(WinSendMsg(list, LM_INSERTITEM, c.position, MPFROMP(c.text))), c.answer)
        << (c.text ? c.text : "null");
  }
  EXPECT_EQ(Answer(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 6);
  const char *expected[] = {"first", "delta", "mid", "alpha", "end", ""};
  for (LONG i = 0; i < 6; ++i) EXPECT_EQ(TextOf(list, i), expected[i]) << i;
  // A short buffer gets what fits and a zero; a bad index leaves it alone.
  EXPECT_EQ(TextOf(list, 0, 4), "fir");
  EXPECT_EQ(TextOf(list, 6), "?");
  // The length is that of "first" without its terminating zero.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(0), MPVOID)), 5);
}

TEST_F(ListBoxTest, SortedInsertionKeepsOrderAndEqualTextsInArrival) {
  HWND list = MakeList(0);
  // "Apple" arrives before "apple" and must stay ahead of it, while "fig" has to land between
  // items already there.
  for (const char *t : {"pear", "Apple", "fig", "apple", "banana"}) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_SORTASCENDING)), MPFROMP(t));
  }
  const char *order[] = {"Apple", "apple", "banana", "fig", "pear"};
  for (LONG i = 0; i < 5; ++i) EXPECT_EQ(TextOf(list, i), order[i]);
}

TEST_F(ListBoxTest, ItemHandlesArePointerSized) {
  HWND list = MakeList(0);
  Fill(list, 3);
  static int records[3];
  for (LONG i = 0; i < 3; ++i) {
    EXPECT_EQ(Answer(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(i), MPFROMP(&records[i]))), TRUE);
  }
  // The raw answer is compared, without Answer(), because narrowing it to a LONG would lose the
  // upper half of a 64-bit pointer.
  for (LONG i = 0; i < 3; ++i) EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(i), MPVOID), &records[i]);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(3), MPFROMP(&records[0]))), FALSE);
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(3), MPVOID), nullptr);
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(0xFFFF), MPVOID), nullptr);
  // Handles move with their items.
  WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(0), MPFROMP("new"));
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(1), MPVOID), &records[0]);
  // A fresh item has a null handle, the same answer as for an index out of range, so null alone
  // does not tell the two apart.
  EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(0), MPVOID), nullptr);
}

TEST_F(ListBoxTest, SelectionFollowsInsertionsAndDeletions) {
  HWND list = MakeList(0);
  // An empty list has no selection and no top item.
  EXPECT_EQ(Selection(list), LIT_NONE);
  EXPECT_EQ(Top(list), LIT_NONE);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE))), FALSE);
  Fill(list, 5);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(2), MPFROMLONG(TRUE))), TRUE);
  EXPECT_EQ(Selection(list), 2);
  // The answer's low 16 bits are the index, as callers read it.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID)), 2);
  // Searching after the selected item finds nothing more.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(2), MPVOID)), LIT_NONE);
  // Inserting ahead of the selected item moves its index from 2 to 3; the text check proves that
  // the same item is still selected.
  WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(0), MPFROMP("before"));
  EXPECT_EQ(Selection(list), 3);
  EXPECT_EQ(TextOf(list, 3), "item 2");
  // A deletion answers the number of items left: six less one is 5. The selection moves back with
  // its item.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_DELETEITEM, MPFROMLONG(0), MPVOID)), 5);
  EXPECT_EQ(Selection(list), 2);
  // Deselecting another item changes nothing; deselecting this one clears it.
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(4), MPFROMLONG(FALSE));
  EXPECT_EQ(Selection(list), 2);
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(2), MPFROMLONG(FALSE));
  EXPECT_EQ(Selection(list), LIT_NONE);
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
  // Deleting the selected item clears the selection instead of passing it to the neighbour that
  // takes over index 1.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_DELETEITEM, MPFROMLONG(1), MPVOID)), 4);
  EXPECT_EQ(Selection(list), LIT_NONE);
  // Four items remain, so index 4 is one past the end.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_DELETEITEM, MPFROMLONG(4), MPVOID)), LIT_ERROR);
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
  // 0xFFFF with FALSE clears the selection without naming the selected item.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0xFFFF), MPFROMLONG(FALSE))), TRUE);
  EXPECT_EQ(Selection(list), LIT_NONE);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID)), TRUE);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 0);
  EXPECT_EQ(Top(list), LIT_NONE);
}

TEST_F(ListBoxTest, TopIndexStaysWithinTheList) {
  HWND list = MakeList(0);
  // The row height is fixed here because a list that draws itself otherwise takes it from its
  // font, and the numbers below rely on ten rows.
  WinSendMsg(list, LM_SETITEMHEIGHT, MPFROMLONG(kItemHeight), MPVOID);
  Fill(list, 25);  // ten rows show at once
  EXPECT_EQ(Top(list), 0);
  struct Case {
    LONG asked;
    BOOL answer;
    LONG top;
  };
  // With 25 items and ten rows the highest top index is 25 - 10 = 15. Asking for 20 or 24 succeeds
  // but stops at 15; 25 names no item, so it is refused and the top stays put.
  const Case cases[] = {{5, TRUE, 5}, {20, TRUE, 15}, {24, TRUE, 15}, {25, FALSE, 15}, {0, TRUE, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(Answer(WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(c.asked), MPVOID)), static_cast<LONG>(c.answer));
    EXPECT_EQ(Top(list), c.top) << c.asked;
  }
  // Selecting an item out of view brings it into view.
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(12), MPFROMLONG(TRUE));
  // The list scrolls no further than needed: item 12 becomes the last of ten rows, so the top is
  // 12 - 9 = 3. Item 1 then lies above the view and becomes the top row itself.
  EXPECT_EQ(Top(list), 3);
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
  EXPECT_EQ(Top(list), 1);
}

TEST_F(ListBoxTest, IndexesBeyondSixteenBitsWorkWithWholeParameters) {
  HWND list = MakeList(0);
  WinSendMsg(list, LM_SETITEMHEIGHT, MPFROMLONG(kItemHeight), MPVOID);
  Fill(list, 70000, "");
  EXPECT_EQ(Answer(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 70000);
  // 0xFFFF is also 65535, a position that exists in this list, yet it still means the end: the
  // answer is 70000.
  EXPECT_EQ(Answer(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0xFFFF), MPFROMP("last"))), 70000);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(70000), MPFROMLONG(TRUE))), TRUE);
  EXPECT_EQ(Answer(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID)), 70000);
  // Item 70000 sits in the last of ten rows, 70000 - 9 = 69991. An index cut to 16 bits would have
  // become 4464.
  EXPECT_EQ(Top(list), 69991);
}

}  // namespace
}  // namespace lbtest
