// Message boxes answered by a key, the owner's posts going on meanwhile, and
// the focus given back when the box is answered.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

int g_ownerPosts = 0;
MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 5) {
    ++g_ownerPosts;
    return nullptr;
  }
  return StandInProc(hwnd, msg, mp1, mp2);
}

class MessageBoxTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "BoxOwner", OwnerProc, 0, 8));
    owner = WinCreateWindow(HWND_DESKTOP, "BoxOwner", "owner", WS_VISIBLE, 0, 0, 300, 200, NULLHANDLE, HWND_TOP, 1,
                            nullptr, nullptr);
    ASSERT_NE(owner, NULLHANDLE);
    g_ownerPosts = 0;
  }
  void TearDown() override {
    WinDestroyWindow(owner);
    DialogTest::TearDown();
  }
  HWND owner = NULLHANDLE;
};

TEST_F(MessageBoxTest, AnsweredByAKey) {
  struct Case {
    const char *name;
    ULONG style;
    USHORT vk;
    ULONG character;
    ULONG answer;
  };
  const Case cases[] = {
      {"Enter in an OK box", MB_OK | MB_ERROR | MB_MOVEABLE, VK_NEWLINE, '\r', MBID_OK},
      {"Esc in an OK box", MB_OK | MB_MOVEABLE, VK_ESC, 0x1B, MBID_OK},
      {"Esc with Cancel", MB_OKCANCEL, VK_ESC, 0x1B, MBID_CANCEL},
      {"Enter on the second default", MB_YESNO | MB_DEFBUTTON2, VK_NEWLINE, '\r', MBID_NO},
      {"mnemonic", MB_YESNO, 0, 'y', MBID_YES},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Key(c.vk, c.character);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Something happened.", "Title", 0, c.style), c.answer);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
  }
}

// The owner goes on with its posted messages while the box is open, and when
// the box is answered the owner is active again with its focus where it was.
TEST_F(MessageBoxTest, OwnerKeepsWorkingAndGetsItsFocusBack) {
  HWND child = WinCreateWindow(owner, "BoxOwner", "child", WS_VISIBLE, 10, 10, 50, 50, owner, HWND_TOP, 2, nullptr,
                               nullptr);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, child));
  WinPostMsg(owner, WM_USER + 5, MPVOID, MPVOID);
  WinPostMsg(owner, WM_USER + 5, MPVOID, MPVOID);
  Key(VK_NEWLINE, '\r');
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "text", nullptr, 0, MB_OK), MBID_OK);
  EXPECT_EQ(g_ownerPosts, 2);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child);
}

}  // namespace
}  // namespace dialogtest
