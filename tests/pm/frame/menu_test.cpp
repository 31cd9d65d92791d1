// The menu control's item list through its messages.
#include "frame_fixture.h"

#include "controls/frame_internal.h"

#include <string>
#include <vector>

namespace frametest {
namespace {

// Drives a menu control purely through window messages and checks what each one returns or leaves
// behind. Every test gets a fresh, empty top-level menu, so expected positions and counts follow
// from the test's own inserts. Insert and Ids wrap the messages for adding an item and for reading
// the ids back in order. Within a test the steps build on each other: moving or dropping one
// insert or delete shifts the positions and counts expected later.
class MenuTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    pm::RegisterFrameClasses();
    menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 7, nullptr, nullptr);
    ASSERT_NE(menu, NULLHANDLE);
  }
  void TearDown() override {
    WinDestroyWindow(menu);
    FrameTest::TearDown();
  }

  // Returns the position the item landed at, or -1 when the menu refuses it; the cast to LONG
  // turns the 0xFFFFFFFF error result into that -1.
  LONG Insert(SHORT position, USHORT id, PCSZ text, USHORT style = MIS_TEXT, HWND submenu = NULLHANDLE) {
    MENUITEM item{position, style, 0, id, submenu, 0};
    return static_cast<LONG>(LONGFROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text))));
  }

  std::vector<USHORT> Ids() {
    std::vector<USHORT> ids;
    const LONG count = LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
      ids.push_back(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(i)), MPVOID)));
    }
    return ids;
  }

  HWND menu = NULLHANDLE;
};

TEST_F(MenuTest, InsertAtPositionsDeleteAndQuery) {
  EXPECT_EQ(Insert(MIT_END, 10, "~Ten"), 0);
  // Inserting at an occupied position pushes the later items down: 20 at 0 moves 10 to 1, then 30
  // at 1 moves 10 to 2.
  EXPECT_EQ(Insert(0, 20, "Twenty"), 0);
  EXPECT_EQ(Insert(1, 30, "Thirty"), 1);
  EXPECT_EQ(Insert(99, 40, "Forty"), 3);  // beyond the end: appended
  // A negative position other than MIT_END is refused and adds nothing, as the id list below
  // confirms.
  EXPECT_EQ(Insert(-5, 50, "bad"), -1);
  EXPECT_EQ(WinSendMsg(menu, MM_INSERTITEM, MPVOID, MPFROMP("none")), MRFROMLONG(0xFFFFFFFFu));
  EXPECT_EQ(Ids(), (std::vector<USHORT>{20, 30, 10, 40}));
  EXPECT_EQ(WinSendMsg(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(10, FALSE), MPVOID), MRFROMLONG(2));
  EXPECT_EQ(WinSendMsg(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(11, FALSE), MPVOID), MRFROMLONG(0xFFFFFFFFu));

  char text[4] = {};
  // Cut to the buffer, zero-terminated.
  EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(20, sizeof text), MPFROMP(text)), MRFROMLONG(3));
  EXPECT_STREQ(text, "Twe");
  EXPECT_TRUE(WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(20), MPFROMP("XY")));
  EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(20), MPVOID), MRFROMLONG(2));

  // The second parameter is a mask followed by the new values, so naming MIA_DISABLED in both sets
  // it.
  EXPECT_TRUE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(30, FALSE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
  EXPECT_FALSE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(30, FALSE), MPVOID));
  EXPECT_TRUE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(10, FALSE), MPVOID));
  EXPECT_FALSE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(31, FALSE), MPFROM2SHORT(MIA_DISABLED, 0)));

  // MM_SETITEM changes an item in place, keeping its text and position.
  MENUITEM changed{0, MIS_TEXT | MIS_SYSCOMMAND, MIA_CHECKED, 40, NULLHANDLE, 9};
  // The item is found by the id in the structure, 40; its iPosition of 0 is ignored, so it stays
  // at 3.
  EXPECT_TRUE(WinSendMsg(menu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&changed)));
  MENUITEM now{};
  ASSERT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(40, FALSE), MPFROMP(&now)));
  EXPECT_EQ(now.iPosition, 3);
  EXPECT_EQ(now.afStyle, MIS_TEXT | MIS_SYSCOMMAND);
  EXPECT_EQ(now.hItem, 9u);
  EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(40), MPVOID), MRFROMLONG(5));
  changed.id = 41;
  EXPECT_FALSE(WinSendMsg(menu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&changed)));

  // The result is the number of items left, 4 - 1 = 3. An unknown id gives the unchanged count, so
  // the result alone doesn't tell whether anything was deleted.
  EXPECT_EQ(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(30, FALSE), MPVOID), MRFROMLONG(3));
  EXPECT_EQ(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(30, FALSE), MPVOID), MRFROMLONG(3));  // gone already
  EXPECT_EQ(Ids(), (std::vector<USHORT>{20, 10, 40}));
  MENUITEM item{};
  EXPECT_FALSE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(30, TRUE), MPFROMP(&item)));
}

TEST_F(MenuTest, SubmenusAreSearchedOnRequestAndGoWithTheirItem) {
  HWND sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 8, nullptr, nullptr);
  ASSERT_NE(sub, NULLHANDLE);
  MENUITEM inner{MIT_END, MIS_TEXT, 0, 81, NULLHANDLE, 0};
  WinSendMsg(sub, MM_INSERTITEM, MPFROMP(&inner), MPFROMP("Inner"));
  Insert(MIT_END, 8, nullptr, MIS_SUBMENU, sub);
  MENUITEM item{};
  // With FALSE only the menu's own items are looked at; TRUE also descends into submenus, where 81
  // lives.
  EXPECT_FALSE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(81, FALSE), MPFROMP(&item)));
  EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(81, TRUE), MPFROMP(&item)));
  EXPECT_EQ(item.id, 81);
  // Deleting the item destroys its submenu; removing would keep it.
  EXPECT_EQ(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(8, FALSE), MPVOID), MRFROMLONG(0));
  EXPECT_FALSE(WinIsWindow(hab, sub));
}

}  // namespace
}  // namespace frametest
