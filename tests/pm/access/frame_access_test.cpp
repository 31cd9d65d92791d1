// Frames, dialogs and what is in them, as a screen reader finds them and
// hears of their changes.
#include "access_fixture.h"
#include "access/access_text.h"

#include <pm/access.h>

namespace accesstest {
namespace {

using pm::AccessNode;
using pm::AccessRole;
namespace st = pm::access_state;

using FrameAccessTest = AccessTest;

TEST_F(FrameAccessTest, StandardFrameIsNamedByItsTitleWithItsControlsInside) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Notes", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_SIZEBORDER, &client);
  WinCreateWindow(client, WC_STATIC, "~Name:", WS_VISIBLE | SS_TEXT, 10, 300, 100, 20, client, HWND_BOTTOM, 10,
                  nullptr, nullptr);
  WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_FGNDRECT, 10, 280, 100, 2, client, HWND_BOTTOM, 11,
                  nullptr, nullptr);
  WinCreateWindow(client, WC_BUTTON, "~Open", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 80, 30, client,
                  HWND_BOTTOM, 12, nullptr, nullptr);
  Settle();

  EXPECT_EQ(Dump(tree->Root()),
            "application 'kliv'\n"
            "  frame 'Notes'\n"
            "    push button 'System menu'\n"
            "    push button 'Minimize'\n"
            "    panel ''\n"
            "      label 'Name:'\n"
            "      push button 'Open'\n");
  AccessNode node{frame, pm::kWholeWindow};
  EXPECT_EQ(StateNames(tree->States(node)), "visible showing enabled active resizable");
  EXPECT_EQ(tree->Parent(node), tree->Root());
  EXPECT_EQ(tree->IndexInParent(node), 0);

  AccessNode open = Find(AccessRole::PushButton, "Open");
  EXPECT_EQ(tree->KeyBinding(open), "<Alt>o");
  EXPECT_EQ(StateNames(tree->States(open)), "visible showing enabled focusable default");
  EXPECT_EQ(tree->Actions(open), std::vector<std::string>{"click"});
  EXPECT_EQ(tree->Parent(open), (AccessNode{client, pm::kWholeWindow}));
  EXPECT_EQ(tree->IndexInParent(open), 1);
}

TEST_F(FrameAccessTest, FrameEventsTellItsLife) {
  WatchAll();
  HWND client = NULLHANDLE;
  HWND frame = NULLHANDLE;
  struct Case {
    const char *what;
    std::function<void()> act;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"made and shown", [&] { frame = MakeFrame("Notes", FCF_TITLEBAR | FCF_MINBUTTON, &client); },
       {"add frame 'Notes' to application 'kliv' at 0", "window created frame 'Notes'",
        "window activated frame 'Notes'", "focus panel ''"}},
      {"renamed", [&] { WinSetWindowText(frame, "Notes 2"); }, {"name frame 'Notes 2'"}},
      {"disabled", [&] { WinEnableWindow(frame, FALSE); },
       {"state frame 'Notes 2' -enabled", "state push button 'Minimize' -enabled", "state panel '' -enabled",
        "focus nothing"}},
      {"enabled", [&] { WinEnableWindow(frame, TRUE); },
       {"state frame 'Notes 2' +enabled", "state push button 'Minimize' +enabled", "state panel '' +enabled"}},
      {"minimised",
       [&] { WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE)); },
       {}},
      {"gone", [&] { WinDestroyWindow(frame); }, {}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> events = Step(c.act);
    if (std::string(c.what) == "minimised") {
      // The frame is iconified, the button says what it does now.
      EXPECT_NE(std::find(events.begin(), events.end(), "state frame 'Notes 2' +iconified"), events.end());
      EXPECT_NE(std::find(events.begin(), events.end(), "window minimized frame 'Notes 2'"), events.end());
      EXPECT_NE(std::find(events.begin(), events.end(), "name push button 'Restore'"), events.end());
      continue;
    }
    if (std::string(c.what) == "gone") {
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.front(), "window destroyed");
      EXPECT_EQ(events[1], "remove #0 from application 'kliv'");
      EXPECT_EQ(events.back(), "defunct");
      made.clear();
      continue;
    }
    // Changes to different nodes come in no particular order.
    std::sort(events.begin(), events.end());
    std::vector<std::string> expected = c.events;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(events, expected) << c.what;
  }
  EXPECT_EQ(tree->ChildCount(tree->Root()), 0);
}

TEST_F(FrameAccessTest, AHiddenTopLevelWindowIsNotInTheTree) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Notes", FCF_TITLEBAR, &client);
  WinShowWindow(frame, FALSE);
  Settle();
  EXPECT_EQ(tree->ChildCount(tree->Root()), 0);
  EXPECT_FALSE(tree->Alive({client, pm::kWholeWindow}));
  EXPECT_TRUE(tree->Parent({client, pm::kWholeWindow}).Empty());
}

TEST_F(FrameAccessTest, MessageBoxIsAnAlertNamedByItsTitleWithItsTextAsDescription) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Notes", FCF_TITLEBAR, &client);
  WatchAll();
  std::vector<std::string> inside;
  std::string dump;
  constexpr ULONG kLook = WM_USER + 1;
  Client().proc = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
    if (msg != kLook) return nullptr;
    inside = Events();
    AccessNode alert = Find(AccessRole::Alert, "Error");
    dump = Dump(alert);
    EXPECT_EQ(tree->Description(alert), "Cannot start \"nothing\".");
    EXPECT_TRUE(tree->States(alert) & st::kModal);
    EXPECT_TRUE(tree->DoAction(Find(AccessRole::PushButton, "OK", alert), 0));
    return MRFROMLONG(TRUE);
  };
  WinPostMsg(client, kLook, MPVOID, MPVOID);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, frame, "Cannot start \"nothing\".", "Error", 0, MB_OK | MB_ERROR),
            ULONG{MBID_OK});
  EXPECT_EQ(dump,
            "alert 'Error'\n"
            "  image ''\n"
            "  label 'Cannot start \"nothing\".'\n"
            "  push button 'OK'\n");
  // The box appears, is activated and its button has the focus.
  EXPECT_NE(std::find(inside.begin(), inside.end(), "window created alert 'Error'"), inside.end());
  EXPECT_NE(std::find(inside.begin(), inside.end(), "window activated alert 'Error'"), inside.end())
      << testing::PrintToString(inside);
  EXPECT_EQ(inside.back(), "focus push button 'OK'");
  std::vector<std::string> after = Events();
  EXPECT_NE(std::find(after.begin(), after.end(), "window activated frame 'Notes'"), after.end());
}

TEST_F(FrameAccessTest, DrawnProgressBarTellsItsValue) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Loading", FCF_TITLEBAR, &client);
  ACCESSPART bar{AR_PROGRESSBAR, RECTL{10, 10, 210, 30}, nullptr, 0, 0, 1024};
  ASSERT_TRUE(WinSetAccessiblePart(client, 7, &bar));
  WatchAll();
  Events();
  AccessNode node = Find(AccessRole::ProgressBar, "");
  ASSERT_FALSE(node.Empty());
  EXPECT_EQ(tree->Parent(node), (AccessNode{client, pm::kWholeWindow}));
  EXPECT_EQ(tree->Value(node), (pm::AccessValue{0, 0, 1024}));
  // Screen coordinates: from the top left, y downwards.
  POINTL origin{0, 0};
  WinMapWindowPoints(client, HWND_DESKTOP, &origin, 1);
  EXPECT_EQ(tree->Bounds(node), (pm::AccessRect{origin.x + 10, 768 - (origin.y + 30), 200, 20}));
  struct Case {
    LONG value;
    std::vector<std::string> events;
  };
  for (const Case &c : std::vector<Case>{{512, {"value progress bar '' 512.000000"}},
                                         {512, {}},
                                         {5000, {"value progress bar '' 1024.000000"}}}) {
    EXPECT_TRUE(WinSetAccessibleValue(client, 7, c.value));
    EXPECT_EQ(Events(), c.events) << c.value;
  }
  EXPECT_TRUE(WinSetAccessiblePart(client, 7, nullptr));
  EXPECT_EQ(Events(), (std::vector<std::string>{"remove #0 from panel ''", "defunct"}));
  EXPECT_FALSE(WinSetAccessiblePart(NULLHANDLE, 7, &bar));
  (void)frame;
}

TEST(AccessTextTest, TextIsUtf8FromItsCodePage) {
  struct Case {
    ULONG codePage;
    const char *iconv;
    std::string bytes;
    std::string utf8;
  };
  for (const Case &c : std::vector<Case>{
           {850, "IBM850", "Caf\x82", "Caf\xC3\xA9"},
           {1252, "CP1252", "\x93Hi\x94", "\xE2\x80\x9CHi\xE2\x80\x9D"},
           {932, "CP932", "\x83\x65\x83\x4C\x83\x58\x83\x67", "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"},
           {1208, "UTF-8", "ok \xFF", "ok \xEF\xBF\xBD"},
       }) {
    EXPECT_EQ(pm::Utf8FromCodePage(c.bytes, c.codePage, c.iconv), c.utf8) << c.codePage;
  }
}

}  // namespace
}  // namespace accesstest
