// List boxes and notebooks as a screen reader finds them, drives them and
// hears of what the keys do.
#include "access_fixture.h"

#include "controls/listbox.h"

#include <pm/notebook.h>

#include <map>

namespace accesstest {
namespace {

using pm::AccessNode;
using pm::AccessRole;
namespace st = pm::access_state;

constexpr USHORT kListId = 1002;

// What an application keeps behind an owner-drawn item's handle.
struct Entry {
  const char *description;
  bool icon;
};

class ListAccessTest : public AccessTest {
 protected:
  // An owner that draws each entry's description in two pieces, as a long one
  // is drawn in two lines, and its icon when it has one.
  void OwnerDraws() {
    Client().proc = [](HWND, ULONG msg, MPARAM, MPARAM mp2) -> MRESULT {
      if (msg == WM_MEASUREITEM) return MRFROMLONG(30);
      if (msg != WM_DRAWITEM) return nullptr;
      auto *item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
      const auto *entry = reinterpret_cast<const Entry *>(item->hItem);
      if (!entry) return MRFROMLONG(FALSE);
      if (entry->icon) WinDrawPointer(item->hps, 2, item->rclItem.yBottom, WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONINFORMATION, FALSE), DP_NORMAL);
      std::string text = entry->description;
      const std::size_t cut = text.find(' ');
      RECTL rcl = item->rclItem;
      if (cut == std::string::npos) {
        WinDrawText(item->hps, -1, text.data(), &rcl, CLR_BLUE, CLR_PALEGRAY, DT_CENTER);
      } else {
        std::string first = text.substr(0, cut), second = text.substr(cut + 1);
        WinDrawText(item->hps, -1, first.data(), &rcl, CLR_BLUE, CLR_PALEGRAY, DT_CENTER);
        WinDrawText(item->hps, -1, second.data(), &rcl, CLR_BLUE, CLR_PALEGRAY, DT_CENTER);
      }
      item->rclItem.xLeft = item->rclItem.xRight = 100000;
      return MRFROMLONG(TRUE);
    };
  }

  HWND MakeList(HWND client, ULONG style, const std::vector<std::string> &texts) {
    HWND list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | style, 10, 10, 300, 100, client,
                                HWND_TOP, kListId, nullptr, nullptr);
    for (const std::string &t : texts)
      WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP(t.c_str()));
    return list;
  }
};

TEST_F(ListAccessTest, ItemsAreNamedAsTheyAreDrawn) {
  OwnerDraws();
  HWND client = NULLHANDLE;
  MakeFrame("Page", FCF_TITLEBAR, &client);
  static const Entry kEntries[] = {{"Text editor", true}, {"Terminal", false}};
  HWND owned = MakeList(client, LS_OWNERDRAW, {"", ""});
  for (int i = 0; i < 2; ++i)
    WinSendMsg(owned, LM_SETITEMHANDLE, MPFROMLONG(static_cast<ULONG>(i)), MPFROMP(&kEntries[i]));
  HWND plain = MakeList(client, 0, {"alpha", "~beta"});
  Settle();

  EXPECT_EQ(Dump({owned, pm::kWholeWindow}),
            "list ''\n"
            "  list item 'Text editor'\n"
            "    image ''\n"
            "  list item 'Terminal'\n"
            "  scroll bar ''\n");
  // A list box's own items show their text as it is: a "~" is no mnemonic there.
  EXPECT_EQ(Dump({plain, pm::kWholeWindow}),
            "list ''\n"
            "  list item 'alpha'\n"
            "  list item '~beta'\n"
            "  scroll bar ''\n");
  AccessNode item{owned, 0};
  EXPECT_EQ(tree->Parent(item), (AccessNode{owned, pm::kWholeWindow}));
  EXPECT_EQ(tree->IndexInParent(item), 0);
  EXPECT_EQ(tree->Parent(tree->ChildAt(item, 0)), item);
  EXPECT_EQ(StateNames(tree->States({owned, pm::kWholeWindow})),
            "visible showing enabled focusable vertical manages-descendants");
  EXPECT_EQ(StateNames(tree->States(item)), "visible showing enabled focusable selectable");
  EXPECT_EQ(tree->Actions(item), std::vector<std::string>{"activate"});
  // Drawing for the name shows nothing and leaves the list as it was.
  EXPECT_EQ(tree->ChildCount({owned, pm::kWholeWindow}), 3);
}

TEST_F(ListAccessTest, KeysAndActionsTellWhatAScreenReaderAnnounces) {
  HWND client = NULLHANDLE;
  MakeFrame("Page", FCF_TITLEBAR, &client);
  HWND list = MakeList(client, 0, {"one", "two", "three"});
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
  Settle();
  WatchAll();
  Events();
  AccessNode listNode{list, pm::kWholeWindow};
  struct Case {
    const char *what;
    std::function<void()> act;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"focus into the list", [&] { WinSetFocus(HWND_DESKTOP, list); },
       {"focus list item 'one'", "active descendant list item 'one'"}},
      {"down arrow",
       [&] {
         pm::HeadlessKey(VK_DOWN);
       },
       {"state list item 'one' -selected", "state list item 'two' +selected", "selection list ''",
        "focus list item 'two'", "active descendant list item 'two'"}},
      {"selected by the selection interface", [&] { EXPECT_TRUE(tree->Select({list, 2})); },
       {"state list item 'two' -selected", "state list item 'three' +selected", "selection list ''",
        "focus list item 'three'", "active descendant list item 'three'"}},
      {"Enter", [&] { pm::HeadlessKey(VK_NEWLINE); }, {}},
      {"default action of the first item", [&] { EXPECT_TRUE(tree->DoAction({list, 0}, 0)); },
       {"state list item 'one' +selected", "state list item 'three' -selected", "selection list ''",
        "focus list item 'one'", "active descendant list item 'one'"}},
      {"renamed", [&] { WinSendMsg(list, LM_SETITEMTEXT, MPFROMLONG(1), MPFROMP("deux")); },
       {"name list item 'deux'"}},
  };
  for (const Case &c : cases) {
    Client().heard.clear();
    std::vector<std::string> events = Step(c.act);
    std::sort(events.begin(), events.end());
    std::vector<std::string> expected = c.events;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(events, expected) << c.what;
    if (std::string(c.what) == "Enter" || std::string(c.what) == "default action of the first item") {
      // The owner hears of it as it hears of Enter: select, then enter.
      EXPECT_EQ(Client().heard.back(), "control 1002 5") << c.what;
    }
  }
  (void)listNode;
}

TEST_F(ListAccessTest, NotebookPagesArePageTabsHoldingTheirWindows) {
  HWND client = NULLHANDLE;
  MakeFrame("Book", FCF_TITLEBAR, &client);
  HWND book = WinCreateWindow(client, WC_NOTEBOOK, nullptr, WS_VISIBLE | BKS_MAJORTABRIGHT, 0, 0, 480, 360, client,
                              HWND_TOP, 1, nullptr, nullptr);
  std::vector<ULONG> ids;
  std::map<ULONG, HWND> pages;
  // The owner gives a page its window the first time it comes up, as the notebook application does.
  Client().proc = [&](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg != WM_CONTROL || SHORT2FROMMP(mp1) != BKN_PAGESELECTED) return nullptr;
    auto *notify = static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2));
    if (pages.count(notify->ulPageIdNew)) return nullptr;
    HWND page = WinCreateWindow(client, WC_LISTBOX, "", WS_TABSTOP, 0, 0, 10, 10, client, HWND_TOP, kListId, nullptr,
                                nullptr);
    WinSendMsg(page, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP("entry"));
    pages[notify->ulPageIdNew] = page;
    WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(notify->ulPageIdNew), MPFROMHWND(page));
    return nullptr;
  };
  for (const char *tab : {"~Games", "Office", "Tools"}) {
    ULONG id = LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, MPVOID, MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON, BKA_LAST)));
    WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab));
    WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP((std::string("Page of ") + tab).c_str()));
    ids.push_back(id);
  }
  WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(ids[0]), MPVOID);
  Settle();
  WatchAll();
  Events();

  AccessNode bookNode{book, pm::kWholeWindow};
  EXPECT_EQ(Dump(bookNode),
            "page tab list ''\n"
            "  page tab 'Games'\n"
            "    list ''\n"
            "      list item 'entry'\n"
            "      scroll bar ''\n"
            "  page tab 'Office'\n"
            "  page tab 'Tools'\n"
            "  push button 'Previous page'\n"
            "  push button 'Next page'\n");
  const AccessNode back = Find(AccessRole::PushButton, "Previous page", bookNode);
  const AccessNode forward = Find(AccessRole::PushButton, "Next page", bookNode);
  // On the first page there is none to go back to.
  EXPECT_EQ(StateNames(tree->States(back)), "visible showing");
  EXPECT_EQ(StateNames(tree->States(forward)), "visible showing enabled");
  EXPECT_FALSE(tree->DoAction(back, 0));
  EXPECT_EQ(tree->Actions(forward), std::vector<std::string>{"click"});
  AccessNode games{book, static_cast<LONG>(ids[0])};
  EXPECT_EQ(tree->Description(games), "Page of ~Games");
  EXPECT_EQ(StateNames(tree->States(games)) , "visible showing enabled focusable selectable selected");
  EXPECT_EQ(tree->Parent({pages[ids[0]], pm::kWholeWindow}), games);
  EXPECT_EQ(tree->Selection(bookNode), std::vector<AccessNode>{games});

  struct Case {
    const char *what;
    std::function<void()> act;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"focus on the tabs", [&] { WinSetFocus(HWND_DESKTOP, book); }, {"focus page tab 'Games'"}},
      {"Page Down turns", [&] { pm::HeadlessKey(VK_PAGEDOWN); },
       {"state page tab 'Games' -selected", "state page tab 'Office' +selected", "selection page tab list ''",
        "state list '' -visible", "state list '' -showing", "state list item 'entry' -showing",
        "state scroll bar '' -showing", "add list '' to page tab 'Office' at 0", "focus page tab 'Office'",
        "state push button 'Previous page' +enabled"}},
      {"the arrow moves the mark", [&] { pm::HeadlessKey(VK_DOWN); }, {"focus page tab 'Tools'"}},
      // The keyboard's mark stays where the arrow put it.
      {"the tab's action turns to it", [&] { EXPECT_TRUE(tree->DoAction({book, static_cast<LONG>(ids[0])}, 0)); },
       {"state page tab 'Games' +selected", "state page tab 'Office' -selected", "selection page tab list ''",
        "state list '' +visible", "state list '' +showing", "state list item 'entry' +showing",
        "state scroll bar '' +showing", "state list '' -visible", "state list '' -showing",
        "state list item 'entry' -showing", "state scroll bar '' -showing",
        "state push button 'Previous page' -enabled"}},
      {"the next page button turns the page", [&] { EXPECT_TRUE(tree->DoAction(forward, 0)); },
       {"state page tab 'Games' -selected", "state page tab 'Office' +selected", "selection page tab list ''",
        "state list '' +visible", "state list '' +showing", "state list item 'entry' +showing",
        "state scroll bar '' +showing", "state list '' -visible", "state list '' -showing",
        "state list item 'entry' -showing", "state scroll bar '' -showing",
        "state push button 'Previous page' +enabled"}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> events = Step(c.act);
    std::sort(events.begin(), events.end());
    std::vector<std::string> expected = c.events;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(events, expected) << c.what;
  }
}

}  // namespace
}  // namespace accesstest
