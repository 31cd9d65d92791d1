// The help window and the system menu as a screen reader reads and drives them.
#include "access_fixture.h"

#include "core/control_module.h"

#include <algorithm>

namespace accesstest {
namespace {

using pm::AccessNode;
using pm::AccessRole;
namespace st = pm::access_state;

using HelpMenuAccessTest = AccessTest;

bool Has(const std::vector<std::string> &events, const std::string &event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

TEST_F(HelpMenuAccessTest, HelpWindowIsADocumentWithThePanelsText) {
  HWND frame = pm::kControlModule.createHelpWindow(hab);
  ASSERT_NE(frame, NULLHANDLE);
  made.push_back(frame);
  WatchAll();
  pm::HelpPanel panel{"Using the notebook",
                      {{pm::HelpBlockKind::Heading, "Pages"}, {pm::HelpBlockKind::Paragraph, "Each tab is a page."}}};
  std::vector<std::string> shown = Step([&] { pm::kControlModule.showHelpWindowPanel(frame, "Help", panel); });
  EXPECT_TRUE(Has(shown, "window created frame 'Help - Using the notebook'"));
  EXPECT_TRUE(Has(shown, "focus document 'Using the notebook'"));

  AccessNode document = Find(AccessRole::Document, "Using the notebook");
  ASSERT_FALSE(document.Empty());
  EXPECT_TRUE(tree->HasText(document));
  EXPECT_EQ(tree->Text(document), "Pages\nEach tab is a page.");
  EXPECT_EQ(StateNames(tree->States(document)), "visible showing enabled focusable focused multi-line read-only");
  EXPECT_EQ(tree->Role(tree->ChildAt(document, 0)), AccessRole::ScrollBar);

  panel.blocks = {{pm::HelpBlockKind::Paragraph, "Another panel."}};
  panel.title = "More";
  std::vector<std::string> next = Step([&] { pm::kControlModule.showHelpWindowPanel(frame, "Help", panel); });
  EXPECT_TRUE(Has(next, "text document 'More'"));
  EXPECT_TRUE(Has(next, "name document 'More'"));
  EXPECT_TRUE(Has(next, "name frame 'Help - More'"));
}

TEST_F(HelpMenuAccessTest, OpenSystemMenuHasTheKeyboardAndItsItemsAct) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Notes", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, &client);
  Settle();
  WatchAll();
  Events();
  constexpr ULONG kLook = WM_USER + 2;
  std::vector<std::string> opened;
  std::string dump;
  Client().proc = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
    if (msg != kLook) return nullptr;
    opened = Events();
    WatchAll();
    AccessNode menu = Find(AccessRole::Menu, "System menu");
    dump = Dump(menu);
    EXPECT_EQ(tree->KeyBinding(Find(AccessRole::MenuItem, "Minimize", menu)), "<Alt>n");
    EXPECT_FALSE(tree->States(Find(AccessRole::MenuItem, "Restore", menu)) & st::kEnabled);
    EXPECT_FALSE(tree->DoAction(Find(AccessRole::MenuItem, "Restore", menu), 0));
    EXPECT_TRUE(tree->DoAction(Find(AccessRole::MenuItem, "Minimize", menu), 0));
    return MRFROMLONG(TRUE);
  };
  AccessNode button = Find(AccessRole::PushButton, "System menu");
  ASSERT_TRUE(tree->DoAction(button, 0));
  // Handled once the menu is open, by its loop.
  WinPostMsg(client, kLook, MPVOID, MPVOID);
  Settle();
  EXPECT_EQ(dump,
            "menu 'System menu'\n"
            "  menu item 'Restore'\n"
            "  menu item 'Move'\n"
            "  menu item 'Minimize'\n"
            "  separator ''\n"
            "  menu item 'Close'\n");
  EXPECT_TRUE(Has(opened, "add menu 'System menu' to application 'kliv' at 0")) << testing::PrintToString(opened);
  EXPECT_TRUE(Has(opened, "focus menu item 'Move'"));
  std::vector<std::string> closed = Events();
  EXPECT_TRUE(Has(closed, "window minimized frame 'Notes'")) << testing::PrintToString(closed);
  // The menu is gone and the minimised frame itself holds the focus.
  EXPECT_TRUE(Has(closed, "window destroyed"));
  EXPECT_EQ(closed[1], "remove #0 from application 'kliv'");
  EXPECT_TRUE(Has(closed, "focus frame 'Notes'"));
  EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED);
}

}  // namespace
}  // namespace accesstest
