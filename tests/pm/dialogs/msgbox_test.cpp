// Message boxes answered by a key, the owner's posts going on meanwhile, and
// the focus given back when the box is answered.
#include "dialog_fixture.h"

#include <set>
#include <string>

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

// What an open box looks like once painted, seen from a timer inside its
// modal loop, which then answers it.
struct BoxLook {
  bool seen = false;
  HPOINTER icon = NULLHANDLE;
  SWP iconPos{}, textPos{};
  std::set<ULONG> iconPels;
};
BoxLook g_look;

MRESULT LookerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_TIMER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  HWND box = WinQueryActiveWindow(HWND_DESKTOP);
  HWND text = WinWindowFromID(box, 100);
  if (text == NULLHANDLE || g_look.seen) return nullptr;
  g_look.seen = true;
  WinUpdateWindow(box);
  WinQueryWindowPos(text, &g_look.textPos);
  if (HWND icon = WinWindowFromID(box, 101)) {
    g_look.icon = LONGFROMMR(WinSendMsg(icon, SM_QUERYHANDLE, MPVOID, MPVOID));
    WinQueryWindowPos(icon, &g_look.iconPos);
    for (LONG y = g_look.iconPos.y; y < g_look.iconPos.y + g_look.iconPos.cy; ++y)
      for (LONG x = g_look.iconPos.x; x < g_look.iconPos.x + g_look.iconPos.cx; ++x)
        g_look.iconPels.insert(PelOf(box, x, y));
  }
  WinPostMsg(box, WM_COMMAND, MPFROMSHORT(MBID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  return nullptr;
}

// Error, warning, information and query boxes show their icon at the left,
// with the text beside it; a plain box has none.
TEST_F(MessageBoxTest, TheKindOfBoxShowsItsIconBesideTheText) {
  struct Case {
    const char *name;
    ULONG style;
    LONG pointer;
    ULONG colour;  // a colour the icon is painted in
  };
  const Case cases[] = {
      {"error", MB_OK | MB_ERROR | MB_MOVEABLE, SPTR_ICONERROR, 0xCC0000},
      {"warning", MB_OK | MB_WARNING, SPTR_ICONWARNING, 0xFFFF00},
      {"information", MB_OK | MB_INFORMATION, SPTR_ICONINFORMATION, 0x0000CC},
      {"query", MB_YESNO | MB_QUERY, SPTR_ICONQUESTION, 0x0000CC},
      {"plain", MB_OK, 0, 0},
  };
  ASSERT_TRUE(WinRegisterClass(hab, "BoxLooker", LookerProc, 0, 8));
  HWND looker = WinCreateWindow(HWND_OBJECT, "BoxLooker", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr,
                                nullptr);
  WinStartTimer(hab, looker, 1, 5);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    g_look = BoxLook{};
    std::string text(300, 'x');
    for (std::size_t i = 5; i < text.size(); i += 6) text[i] = ' ';
    WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Title", 0, c.style);
    ASSERT_TRUE(g_look.seen);
    if (c.pointer == 0) {
      EXPECT_EQ(g_look.icon, NULLHANDLE);
      EXPECT_EQ(g_look.iconPos.cx, 0);
      continue;
    }
    ASSERT_NE(g_look.icon, NULLHANDLE);
    EXPECT_EQ(g_look.icon, WinQuerySysPointer(HWND_DESKTOP, c.pointer, FALSE));
    EXPECT_GE(g_look.iconPos.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
    EXPECT_TRUE(g_look.iconPels.count(c.colour));
    // The text starts right of the icon, and its top is level with the icon's.
    EXPECT_GT(g_look.textPos.x, g_look.iconPos.x + g_look.iconPos.cx);
    EXPECT_EQ(g_look.textPos.y + g_look.textPos.cy, g_look.iconPos.y + g_look.iconPos.cy);
  }
  WinStopTimer(hab, looker, 1);
  WinDestroyWindow(looker);
}

}  // namespace
}  // namespace dialogtest
