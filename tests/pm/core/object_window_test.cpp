// Classes, object windows, window words and subclassing.
#include "support/headless_desktop.h"

#include <pm/win.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives window creation, destruction, window words and subclassing through a class whose
// procedure logs WM_CREATE and WM_DESTROY as text. The tests compare that log with the expected
// order of messages. The log and the switch that refuses creation are globals, since a window
// procedure receives no fixture pointer, so SetUp resets both before each test.
std::vector<std::string> events;
bool failCreate = false;

std::string Name(HWND hwnd) { return std::to_string(WinQueryWindowUShort(hwnd, QWS_ID)); }

MRESULT TreeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      auto *create = static_cast<CREATESTRUCT *>(PVOIDFROMMP(mp2));
      events.push_back("create " + std::to_string(create->id) + " " + (create->pszText ? create->pszText : ""));
      // A nonzero result refuses the window: true becomes 1 and WinCreateWindow returns
      // NULLHANDLE.
      return MRFROMLONG(failCreate);
    }
    // Name reads the id from the window itself, so the window words must still be readable during
    // WM_DESTROY.
    case WM_DESTROY: events.push_back("destroy " + Name(hwnd)); return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class ObjectWindowTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    events.clear();
    failCreate = false;
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "Tree", TreeProc, 0, 16));
  }
  HWND Make(HWND parent, ULONG id, const char *text = nullptr) {
    return WinCreateWindow(parent, "Tree", text, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, id, nullptr, nullptr);
  }
};

TEST_F(ObjectWindowTest, CreationFailsCleanlyForBadArguments) {
  EXPECT_EQ(WinCreateWindow(HWND_OBJECT, "NoSuchClass", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr,
                            nullptr),
            NULLHANDLE);
  EXPECT_EQ(Make(0x1234567, 1), NULLHANDLE);
  EXPECT_FALSE(WinRegisterClass(hab, "", TreeProc, 0, 0));
  EXPECT_FALSE(WinRegisterClass(hab, "NoProc", nullptr, 0, 0));
  failCreate = true;
  EXPECT_EQ(Make(HWND_OBJECT, 7, "refused"), NULLHANDLE);
  // A refused window still gets WM_DESTROY after its WM_CREATE.
  EXPECT_EQ(events, (std::vector<std::string>{"create 7 refused", "destroy 7"}));
}

TEST_F(ObjectWindowTest, DestroyTellsTheWindowBeforeItsChildrenAndFreesThemAll) {
  HWND root = Make(HWND_OBJECT, 1, "root");
  HWND child = Make(root, 2);
  HWND grandchild = Make(child, 3);
  HWND sibling = Make(root, 4);
  ASSERT_NE(sibling, NULLHANDLE);
  // Drops the four create entries so that the log holds the destruction alone.
  events.clear();
  ASSERT_TRUE(WinDestroyWindow(root));
  // Children in z-order from the top: the one created last is on top.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy 1", "destroy 4", "destroy 2", "destroy 3"}));
  for (HWND hwnd : {root, child, grandchild, sibling}) EXPECT_FALSE(WinIsWindow(hab, hwnd));
  EXPECT_FALSE(WinDestroyWindow(root));
}

TEST_F(ObjectWindowTest, WindowWordsHoldPointersAndStayInsideTheClassBytes) {
  HWND hwnd = Make(HWND_OBJECT, 1);
  int record = 0;
  ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &record));
  EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &record);
  struct Case {
    LONG index;
    bool fits;
  } cases[] = {{4, true}, {12, true}, {13, false}, {16, false}, {-7, false}, {0x7FFFFFFF, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(WinSetWindowULong(hwnd, c.index, 0xA5A5A5A5u), c.fits ? TRUE : FALSE);
    EXPECT_EQ(WinQueryWindowULong(hwnd, c.index), c.fits ? 0xA5A5A5A5u : 0u);
  }
  EXPECT_TRUE(WinSetWindowPtr(hwnd, 8, &record));
  EXPECT_EQ(WinQueryWindowPtr(hwnd, 8), &record);
  // A pointer takes 8 bytes here: index 8 ends exactly at 16, while 9 would end at 17, though a
  // ULONG would fit there.
  EXPECT_FALSE(WinSetWindowPtr(hwnd, 9, &record));
  EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 1);
  EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_HMQ), hmq);
  ASSERT_TRUE(WinDestroyWindow(hwnd));
  EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
  EXPECT_FALSE(WinSetWindowPtr(hwnd, QWL_USER, &record));
}

MRESULT SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) return MRFROMLONG(99);
  // Calls TreeProc directly for the rest, so the subclassed window keeps its logging and default
  // handling.
  return TreeProc(hwnd, msg, mp1, mp2);
}

TEST_F(ObjectWindowTest, SubclassingReturnsThePreviousProcedure) {
  HWND hwnd = Make(HWND_OBJECT, 1);
  EXPECT_EQ(WinSubclassWindow(hwnd, SubclassProc), &TreeProc);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, MPVOID, MPVOID)), 99u);
  // Putting TreeProc back returns SubclassProc, which shows that the first call replaced the
  // procedure.
  EXPECT_EQ(WinSubclassWindow(hwnd, TreeProc), &SubclassProc);
  ASSERT_TRUE(WinDestroyWindow(hwnd));
  EXPECT_EQ(WinSubclassWindow(hwnd, TreeProc), nullptr);
}

}  // namespace
