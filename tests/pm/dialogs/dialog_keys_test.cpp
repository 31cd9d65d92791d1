// Modal dialogs and the keyboard: Enter, Esc, Tab and the arrow keys, the
// default push button, the owner disabled while the dialog runs, and Ctrl+F
// through the accelerator table of the start-up dialog.
#include "core/dialog.h"
#include "dialog_fixture.h"

#include <vector>

namespace dialogtest {
namespace {

struct Command {
  USHORT cmd;
  USHORT source;
};
std::vector<Command> g_commands;
std::vector<ULONG> g_posted;  // WM_USER messages seen while the dialog ran
bool g_ownerEnabledInside = true;
HWND g_owner = NULLHANDLE;
bool g_disableOk = false;
bool g_useAccel = false;
int g_stopAfter = 1;  // commands before the dialog ends

MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      if (g_disableOk) WinEnableWindow(WinWindowFromID(hwnd, 2), FALSE);
      if (g_useAccel) WinSetAccelTable(WinQueryAnchorBlock(hwnd), WinLoadAccelTable(NULLHANDLE, 0, 6553), hwnd);
      break;
    case WM_COMMAND:
      g_commands.push_back({SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)});
      if (static_cast<int>(g_commands.size()) < g_stopAfter) return nullptr;
      break;
    case WM_TIMER:
      // A guard against a test that would otherwise hang.
      WinDismissDlg(hwnd, 0xEEEE);
      return nullptr;
    case WM_USER + 1:
      g_ownerEnabledInside = g_owner ? WinIsWindowEnabled(g_owner) != FALSE : true;
      WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return nullptr;
    default: break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class ModalTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    g_commands.clear();
    g_ownerEnabledInside = true;
    g_owner = NULLHANDLE;
    g_disableOk = false;
    g_useAccel = false;
    g_stopAfter = 1;
  }
  // Runs dialog 1001 modally with keys typed once it is there.
  ULONG Run(std::initializer_list<void (*)()> keys = {}) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, RecordingProc, 0, 1001, nullptr);
    if (dlg == NULLHANDLE) return 0xDEAD;
    WinStartTimer(hab, dlg, 99, 3000);
    for (auto key : keys) key();
    ULONG result = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    return result;
  }
};

TEST_F(ModalTest, EnterPressesTheDefaultButtonAndEscCancels) {
  struct Case {
    const char *name;
    USHORT vk;
    ULONG character;
    USHORT source;
  };
  const Case cases[] = {
      {"Enter", VK_NEWLINE, '\r', CMDSRC_PUSHBUTTON},
      {"keypad Enter", VK_ENTER, '\r', CMDSRC_PUSHBUTTON},
      {"Esc", VK_ESC, 0x1B, CMDSRC_OTHER},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    g_commands.clear();
    static const Case *current;
    current = &c;
    EXPECT_EQ(Run({[] { Key(current->vk, current->character); }}), DID_CANCEL);  // the push button of dialog 1001 is DID_CANCEL too
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].cmd, DID_CANCEL);
    EXPECT_EQ(g_commands[0].source, c.source);
  }
}

TEST_F(ModalTest, DisabledDefaultButtonIsNotPressed) {
  g_disableOk = true;
  EXPECT_EQ(Run({[] { Key(VK_NEWLINE, '\r'); }, [] { Key(VK_SPACE, ' '); }, [] { Key(VK_ESC, 0x1B); }}),
            DID_CANCEL);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].source, CMDSRC_OTHER);
}

TEST_F(ModalTest, CloseAndDismissEndTheLoopWithTheirResult) {
  // WM_CLOSE, as the system menu or a timer sends it, ends with DID_CANCEL.
  HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, RecordingProc, 0, 1001, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID);
  EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  // A dialog can be run again; a command ends it with the command as result.
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  EXPECT_EQ(WinProcessDlg(dlg), 77u);
  WinDestroyWindow(dlg);
}

TEST_F(ModalTest, OwnerIsDisabledWhileTheDialogRuns) {
  HWND owner = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "owner", WS_VISIBLE, 0, 0, 100, 100, NULLHANDLE, HWND_TOP,
                               5, nullptr, nullptr);
  HWND ownerChild = WinCreateWindow(owner, WC_STATIC, "child", WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 6,
                                    nullptr, nullptr);
  g_owner = owner;
  HWND dlg = WinLoadDlg(HWND_DESKTOP, ownerChild, RecordingProc, 0, 1001, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  WinPostMsg(dlg, WM_USER + 1, MPVOID, MPVOID);
  EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
  EXPECT_FALSE(g_ownerEnabledInside);
  EXPECT_TRUE(WinIsWindowEnabled(owner));
  WinDestroyWindow(dlg);
  WinDestroyWindow(owner);
}

TEST_F(ModalTest, QuitEndsTheDialogAndReachesTheOuterLoop) {
  WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
  EXPECT_EQ(Run(), DID_ERROR);
  QMSG qmsg{};
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(ModalTest, CtrlFInEitherCaseGivesTheFontCommand) {
  g_useAccel = true;
  g_stopAfter = 3;
  // Without Ctrl "f" is no command.
  EXPECT_EQ(Run({[] { Key(0, 'F', true, true); }, [] { Key(0, 'f', true); }, [] { Key(0, 'f'); },
                 [] { Key(VK_ESC, 0x1B); }}),
            DID_CANCEL);
  ASSERT_EQ(g_commands.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(g_commands[i].cmd, 6552);
    EXPECT_EQ(g_commands[i].source, CMDSRC_ACCELERATOR);
  }
  EXPECT_EQ(g_commands[2].cmd, DID_CANCEL);
}

// Tab order and groups, on a dialog made from a template in memory: three
// buttons in one group, a static text, then a group of two buttons.
class FocusTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    pm::DialogItem frame;
    frame.className = WC_FRAME;
    frame.style = WS_VISIBLE;
    frame.cx = 200;
    frame.cy = 100;
    auto button = [](USHORT id, ULONG style) {
      pm::DialogItem b;
      b.className = WC_BUTTON;
      b.text = "b";
      b.id = id;
      b.style = WS_VISIBLE | style;
      b.cx = 20;
      b.cy = 10;
      return b;
    };
    pm::DialogItem label;
    label.className = WC_STATIC;
    label.id = 20;
    label.style = WS_VISIBLE | WS_TABSTOP | WS_GROUP | SS_TEXT;
    frame.children = {button(11, WS_TABSTOP | WS_GROUP), button(12, 0), button(13, 0), label,
                      button(21, WS_TABSTOP | WS_GROUP), button(22, 0)};
    dlg = pm::CreateDialogFromTemplate(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, frame, 300, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
  }
  void TearDown() override {
    WinDestroyWindow(dlg);
    DialogTest::TearDown();
  }
  USHORT FocusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
  USHORT After(USHORT vk, bool shift = false) {
    Key(vk, vk == VK_TAB ? '\t' : 0, false, shift);
    msgseq::Pump(hab);
    return FocusId();
  }
  HWND dlg = NULLHANDLE;
};

TEST_F(FocusTest, TabAndArrowsMoveThroughTabStopsAndGroups) {
  EXPECT_EQ(FocusId(), 11);
  // Tab goes from tab stop to tab stop, round the end, skipping static text.
  EXPECT_EQ(After(VK_TAB), 21);
  EXPECT_EQ(After(VK_TAB), 11);
  EXPECT_EQ(After(VK_BACKTAB), 21);
  EXPECT_EQ(After(VK_TAB, true), 11);
  // Arrows stay within the group, round its end.
  EXPECT_EQ(After(VK_DOWN), 12);
  EXPECT_EQ(After(VK_RIGHT), 13);
  EXPECT_EQ(After(VK_DOWN), 11);
  EXPECT_EQ(After(VK_UP), 13);
  // A disabled control is passed over.
  WinEnableWindow(WinWindowFromID(dlg, 21), FALSE);
  EXPECT_EQ(After(VK_TAB), 11);
}

}  // namespace
}  // namespace dialogtest
