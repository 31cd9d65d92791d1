// The first minute of use, run as a user would on the headless display: each
// journey takes the notebook's pels before it, goes through a box, the help
// window, a minimise, a page turn by key or a scroll through a long list, and
// checks the notebook after it: repainted as before, the main window active
// and its list box in focus.
#include "support/app_fixture.h"

#include "content/loader.h"
#include "controls/notebook.h"
#include "find/history.h"
#include "display/headless/headless.h"
#include "dos/codepage.h"
#include "notebook/find.h"
#include "notebook/notebook.h"
#include "notebook/page.h"
#include "shell/kliv.h"

#include <pm/button.h>
#include <pm/gpi.h>
#include <pm/frame.h>
#include <pm/menu.h>
#include <pm/listbox.h>
#include <pm/notebook.h>

#include <chrono>
#include <thread>

namespace app_test {
namespace {

// A page whose entries start programs that are not installed, and a second one.
std::string Notebook(int entriesOnFirst) {
  std::string data = "TITLE = \"Journey\"\nPAGE \"Caption One\" \"Instructions one\" \"Status one\" \"One\"\n";
  for (int i = 0; i < entriesOnFirst; ++i)
    data += "ITEM \"/nonexistent/prog" + std::to_string(i) + "\" \"\" \"\" \"Entry " + std::to_string(i) + "\" \"\"\n";
  data += "PAGE \"Caption Two\" \"Instructions two\" \"Status two\" \"Two\"\n";
  data += "ITEM \"/nonexistent/other\" \"\" \"\" \"Other entry\" \"\"\n";
  data += "PAGE \"Caption Three\" \"Instructions three\" \"Status three\" \"Three\"\n";
  data += "ITEM \"/nonexistent/third\" \"\" \"\" \"Third entry\" \"\"\n";
  return data;
}

class JourneyTest : public AppTest {
 protected:
  void TearDown() override {
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    AppTest::TearDown();
  }

  void Start(int entries = 2) { StartWith(Notebook(entries)); }
  void StartWith(const std::string &data) {
    ::setenv("HELP", KLIV_SOURCE_DIR "/data", 1);
    program.Write("KLIV.DAT", data);
    LogoTime("0");
    Arguments({});
    answerBoxes = false;
    ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
    hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
    ASSERT_NE(hwndNB, NULLHANDLE);
    Pump();
  }

  // Dispatches, letting the display's input in, until nothing is left for a while.
  void Pump(int ms = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QMSG qmsg;
    while (std::chrono::steady_clock::now() < end) {
      if (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &qmsg);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Pumps until done() holds or two seconds have passed.
  template <typename Done>
  void PumpUntil(Done done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) Pump(5);
  }

  // The pels of the client area, from the main window's own surface.
  std::vector<pm::Pel> ClientPels() {
    SWP client{};
    WinQueryWindowPos(hwndClient, &client);
    std::vector<pm::Pel> pels;
    for (LONG y = client.y; y < client.y + client.cy; ++y)
      for (LONG x = client.x; x < client.x + client.cx; ++x) pels.push_back(WindowPel(hwndFrame, x, y));
    return pels;
  }

  static size_t Differing(const std::vector<pm::Pel> &a, const std::vector<pm::Pel> &b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }

  HWND PageDialog(int n) {
    PAGE_PTR p = top_page_ptr;
    while (p != nullptr && n-- > 0) p = p->next;
    return p ? p->hwnd : NULLHANDLE;
  }
  HWND ListOf(int page) { return WinWindowFromID(PageDialog(page), ID_PAGE_LISTBOX); }
  ULONG TopPageIndex() {
    ULONG top = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_TOP, 0)));
    ULONG id = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_FIRST, 0)));
    for (ULONG i = 0; id != 0; ++i) {
      if (id == top) return i;
      id = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, 0)));
    }
    return ~0u;
  }

  // A key as the keyboard gives it, with the modifiers held.
  static void Key(USHORT vk, bool shift = false, bool ctrl = false, bool alt = false, ULONG character = 0) {
    for (bool up : {false, true}) {
      pm::InputEvent e;
      e.kind = pm::InputKind::Key;
      e.virtualKey = vk;
      e.character = up ? 0 : character;
      e.keyUp = up;
      e.shift = shift;
      e.ctrl = ctrl;
      e.alt = alt;
      pm::HeadlessInject(e);
    }
  }

  // The middle of a window, in desktop coordinates.
  static POINTL Middle(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    POINTL pt{swp.cx / 2, swp.cy / 2};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
    return pt;
  }

  // The message box that is active, or NULLHANDLE.
  static HWND ActiveBox() {
    HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    return box != NULLHANDLE && WinWindowFromID(box, kBoxTextId) != NULLHANDLE ? box : NULLHANDLE;
  }

  // The main window as it should be after any box or window went away.
  void ExpectNotebookBack(const std::vector<pm::Pel> &before, HWND focus) {
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndFrame);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus);
    EXPECT_EQ(Differing(before, ClientPels()), 0u) << "notebook pels changed";
  }

  HWND hwndFrame = NULLHANDLE, hwndClient = NULLHANDLE, hwndNB = NULLHANDLE;
};

// Enter on an entry whose program is missing shows the failure box; answered
// by Enter or by a click on its button, the notebook is back as it was.
TEST_F(JourneyTest, LaunchFailureBoxAnsweredByEnterAndByClick) {
  Start();
  const HWND list = ListOf(0);
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), list);
  const std::vector<pm::Pel> before = ClientPels();
  for (bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "click" : "Enter");
    HWND seen = NULLHANDLE;
    onTick = [&] {
      HWND box = ActiveBox();
      if (box == NULLHANDLE || box == seen) return;
      seen = box;
      if (byClick) {
        POINTL pt = Middle(WinWindowFromID(box, MBID_OK));
        pm::HeadlessClick(pt.x, pt.y);
      } else {
        Key(VK_NEWLINE, false, false, false, 0x0D);
      }
    };
    Key(VK_NEWLINE, false, false, false, 0x0D);
    PumpUntil([&] { return seen != NULLHANDLE && !WinIsWindow(hab, seen); });
    EXPECT_NE(seen, NULLHANDLE) << "no failure box";
    Pump();
    ExpectNotebookBack(before, list);
    // The selection is kept and the list takes keys again.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)), 0);
  }
}

// A program started by Enter is counted in the launch history, one that
// failed to start is not.
TEST_F(JourneyTest, AStartedEntryIsCountedInTheHistory) {
  kliv::test::ScopedEnv state("XDG_STATE_HOME", program / "state");
  StartWith("TITLE = \"Journey\"\nPAGE \"Caption\" \"\" \"\" \"One\"\n"
            "ITEM \"/bin/true\" \"--counted\" \"\" \"Starts\" \"\"\n"
            "ITEM \"/nonexistent/prog\" \"\" \"\" \"Fails\" \"\"\n");
  answerBoxes = true;
  Key(VK_NEWLINE, false, false, false, 0x0D);
  Key(VK_DOWN);
  Key(VK_NEWLINE, false, false, false, 0x0D);
  PumpUntil([&] { return !boxes.empty(); });
  EXPECT_EQ(boxes.size(), 1u);
  const LaunchHistory history = LoadHistory();
  EXPECT_EQ(history.Size(), 1u);
  EXPECT_EQ(history.Find("/bin/true", "--counted").count, 1u);
}

// F1 in the list opens the help window; Esc closes it and the notebook is
// back, active, with the list in focus.
TEST_F(JourneyTest, HelpWindowThenEsc) {
  Start();
  CreateHelpInstance();
  ASSERT_NE(hwndHelpInstance, NULLHANDLE);
  ASSERT_TRUE(WinAssociateHelpInstance(hwndHelpInstance, hwndFrame));
  const HWND list = ListOf(0);
  const std::vector<pm::Pel> before = ClientPels();
  Key(VK_F1);
  PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) != hwndFrame; });
  const HWND help = WinQueryActiveWindow(HWND_DESKTOP);
  ASSERT_NE(help, hwndFrame) << "no help window";
  ASSERT_NE(help, NULLHANDLE);
  Key(VK_ESC, false, false, false, 0x1B);
  PumpUntil([&] { return !WinIsWindow(hab, help); });
  Pump();
  ExpectNotebookBack(before, list);
  WinDestroyHelpInstance(hwndHelpInstance);
  hwndHelpInstance = NULLHANDLE;
}

// Minimised, the window comes back on a double-click on its icon, as it was.
TEST_F(JourneyTest, MinimiseThenDoubleClick) {
  Start();
  const HWND list = ListOf(0);
  const std::vector<pm::Pel> before = ClientPels();
  WinPostMsg(hwndFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Pump();
  ASSERT_TRUE(WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MINIMIZED);
  const POINTL icon = Middle(hwndFrame);
  for (int press = 0; press < 2; ++press) {
    for (pm::InputKind kind : {pm::InputKind::ButtonDown, pm::InputKind::ButtonUp}) {
      pm::InputEvent e;
      e.kind = kind;
      e.x = icon.x;
      e.y = icon.y;
      e.button = 1;
      pm::HeadlessInject(e);
    }
    Pump(30);
  }
  PumpUntil([&] { return !(WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MINIMIZED); });
  EXPECT_FALSE(WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MINIMIZED);
  Pump();
  ExpectNotebookBack(before, list);
}

// Each key that turns the page, from the list and from the tabs.
TEST_F(JourneyTest, PageTurnedByEachKey) {
  Start();
  const std::vector<pm::Pel> first = ClientPels();
  struct Step {
    const char *name;
    USHORT vk;
    bool shift, ctrl, alt;
    ULONG page;   // the page shown after it
    int focus;    // -1 the tabs, else the list of that page
  };
  const Step steps[] = {
      {"Ctrl+PgDn from the list", VK_PAGEDOWN, false, true, false, 1, 1},
      {"Alt+PgDn", VK_PAGEDOWN, false, false, true, 2, 2},
      {"Ctrl+PgDn at the end stays", VK_PAGEDOWN, false, true, false, 2, 2},
      {"Alt+PgUp", VK_PAGEUP, false, false, true, 1, 1},
      {"Ctrl+PgUp", VK_PAGEUP, false, true, false, 0, 0},
      {"Ctrl+PgUp at the start stays", VK_PAGEUP, false, true, false, 0, 0},
      {"Esc in the page does nothing", VK_ESC, false, false, false, 0, 0},
      {"Tab from the list reaches the tabs", VK_TAB, false, false, false, 0, -1},
      {"an arrow moves between the tabs only", VK_DOWN, false, false, false, 0, -1},
      {"Enter turns to the marked tab", VK_NEWLINE, false, false, false, 1, -1},
      {"PgDn on the tabs", VK_PAGEDOWN, false, false, false, 2, -1},
      {"back to the first tab", VK_UP, false, false, false, 2, -1},
      {"", VK_UP, false, false, false, 2, -1},
      {"Space turns to it", VK_SPACE, false, false, false, 0, -1},
      {"Tab goes into the page", VK_TAB, false, false, false, 0, 0},
      {"Shift+Tab from the list reaches the tabs", VK_BACKTAB, true, false, false, 0, -1},
      {"Shift+Tab goes into the page", VK_BACKTAB, true, false, false, 0, 0},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.name);
    Key(s.vk, s.shift, s.ctrl, s.alt, s.vk == VK_NEWLINE ? 0x0D : s.vk == VK_ESC ? 0x1B : 0);
    Pump(30);
    EXPECT_EQ(TopPageIndex(), s.page);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), s.focus < 0 ? hwndNB : ListOf(s.focus));
    EXPECT_TRUE(WinIsWindowVisible(PageDialog(static_cast<int>(s.page))));
  }
  // Round the book and back, the first page looks as it did.
  EXPECT_EQ(Differing(first, ClientPels()), 0u);
}

// Alt+Space and Shift+Esc in the list open the main window's system menu;
// Esc closes it and the list has the keys again.
TEST_F(JourneyTest, SystemMenuFromInsideThePage) {
  Start();
  const HWND list = ListOf(0);
  const std::vector<pm::Pel> before = ClientPels();
  for (bool altSpace : {true, false}) {
    SCOPED_TRACE(altSpace ? "Alt+Space" : "Shift+Esc");
    HWND opened = NULLHANDLE;
    onTick = [&] {
      HWND menu = WinQueryCapture(HWND_DESKTOP);
      if (menu == NULLHANDLE || opened != NULLHANDLE) return;
      opened = menu;
      Key(VK_ESC, false, false, false, 0x1B);
    };
    if (altSpace) {
      Key(VK_SPACE, false, false, true);
    } else {
      Key(VK_ESC, true, false, false, 0x1B);
    }
    PumpUntil([&] { return opened != NULLHANDLE && WinQueryCapture(HWND_DESKTOP) == NULLHANDLE; });
    onTick = nullptr;
    EXPECT_NE(opened, NULLHANDLE) << "no system menu";
    Pump();
    ExpectNotebookBack(before, list);
    EXPECT_TRUE(WinIsWindowVisible(PageDialog(0)));
  }
}

// A click on a tab turns the page and leaves the keyboard on the tabs: the
// tab wears the focus mark and the list's entry none; Tab then takes the
// keyboard into the list, whose selected entry wears the mark instead.
TEST_F(JourneyTest, TabClickKeepsTheKeyboardOnTheTabsUntilTab) {
  Start();
  const LONG u = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  // A pel of a window, by its own coordinates.
  const auto pel = [&](HWND hwnd, LONG x, LONG y) {
    POINTL pt{x, y};
    WinMapWindowPoints(hwnd, hwndFrame, &pt, 1);
    return WindowPel(hwndFrame, pt.x, pt.y);
  };
  // On the dotted frame round the list's selected entry (a dot at its top,
  // over the bare part of the entry's text area), and on the tabs' focus mark.
  const auto listMark = [&](int page) {
    SWP list{};
    WinQueryWindowPos(ListOf(page), &list);
    return pel(ListOf(page), 2 * u + 4 * u * (list.cx / 2 / (4 * u)), list.cy - 2 * u - 1);
  };
  pm::NotebookState *book = pm::NotebookOf(hwndNB);
  ASSERT_NE(book, nullptr);
  SWP nb{};
  WinQueryWindowPos(hwndNB, &nb);
  const pm::NotebookLayout layout = pm::LayoutNotebook(*book, SIZEL{nb.cx, nb.cy}, pm::NotebookTextHeight(hwndNB));
  const RECTL second = pm::TabRect(layout, 1);
  const auto tabMark = [&] { return pel(hwndNB, second.xLeft + u, second.yBottom + u); };
  const pm::Pel ink = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0));

  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), ListOf(0));
  EXPECT_EQ(listMark(0), ink);
  POINTL click{(second.xLeft + second.xRight) / 2, (second.yBottom + second.yTop) / 2};
  WinMapWindowPoints(hwndNB, HWND_DESKTOP, &click, 1);
  pm::HeadlessClick(click.x, click.y);
  Pump();
  ASSERT_EQ(TopPageIndex(), 1u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndNB);
  EXPECT_EQ(tabMark(), ink);
  EXPECT_NE(listMark(1), ink);

  Key(VK_TAB);
  Pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ListOf(1));
  EXPECT_NE(tabMark(), ink);
  EXPECT_EQ(listMark(1), ink);
}

// The wheel over the list scrolls it three entries a notch, drawn as a fresh
// drawing of the same position is; a notch back shows the notebook as before.
TEST_F(JourneyTest, WheelOverTheList) {
  Start(30);
  SWP frame{};
  WinQueryWindowPos(hwndFrame, &frame);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, frame.cx, frame.cy + 160, SWP_SIZE);
  Pump();
  const HWND list = ListOf(0);
  const std::vector<pm::Pel> before = ClientPels();
  const POINTL over = Middle(list);
  pm::HeadlessWheel(over.x, over.y, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 3u);
  const std::vector<pm::Pel> scrolled = ClientPels();
  WinInvalidateRect(hwndClient, nullptr, TRUE);
  Settle();
  EXPECT_EQ(Differing(scrolled, ClientPels()), 0u) << "not as a fresh drawing";
  pm::HeadlessWheel(over.x, over.y, WHEEL_DELTA);
  Pump();
  ExpectNotebookBack(before, list);
}

// Page Down from the first entry to the last of a long list: every position
// looks as a fresh drawing of it, and Home brings the first view back.
TEST_F(JourneyTest, PageDownThroughALongList) {
  Start(30);
  SWP frame{};
  WinQueryWindowPos(hwndFrame, &frame);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, frame.cx, frame.cy + 160, SWP_SIZE);
  Pump();
  const HWND list = ListOf(0);
  const std::vector<pm::Pel> before = ClientPels();
  auto selected = [&] {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
  };
  for (SHORT last = -1; selected() != last;) {
    last = selected();
    Key(VK_PAGEDOWN);
    Settle();
    const std::vector<pm::Pel> shown = ClientPels();
    WinInvalidateRect(hwndClient, nullptr, TRUE);
    Settle();
    ASSERT_EQ(Differing(shown, ClientPels()), 0u) << "after Page Down to entry " << selected();
  }
  EXPECT_EQ(selected(), 29);
  Key(VK_HOME);
  Pump();
  ExpectNotebookBack(before, list);
}

// Finding: what a person does with a find open, and that the notebook is as it
// was when it ends.
class FindJourney : public JourneyTest {
 protected:
  HWND FoundList() { return WinWindowFromID(FoundPage(), ID_PAGE_LISTBOX); }
  std::vector<std::string> Found() {
    std::vector<std::string> found;
    const HWND list = FoundList();
    const LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < n; ++i)
      found.push_back(static_cast<ITEM_PTR>(PVOIDFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(i), MPVOID)))->desc);
    return found;
  }
  void Type(const char *text) {
    pm::HeadlessText(text);
    Pump(30);
  }
  kliv::test::ScopedEnv state{"XDG_STATE_HOME", program / "state"};
};

TEST_F(FindJourney, TypingFindsOnEveryPageAndEscPutsTheNotebookBack) {
  Start();
  const HWND list = ListOf(0);
  const std::vector<pm::Pel> before = ClientPels();
  Type("thi");
  ASSERT_NE(FoundPage(), NULLHANDLE);
  EXPECT_EQ(Found(), std::vector<std::string>{"Third entry"});
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), FoundList());
  EXPECT_EQ(LONGFROMMR(WinSendMsg(FoundList(), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)), 0);
  EXPECT_GT(Differing(before, ClientPels()), 0u);
  Type("s");
  EXPECT_TRUE(Found().empty());
  Key(VK_BACKSPACE, false, false, false, 0x08);
  Pump(30);
  EXPECT_EQ(Found(), std::vector<std::string>{"Third entry"});
  Key(VK_ESC, false, false, false, 0x1B);
  Pump();
  EXPECT_EQ(FoundPage(), NULLHANDLE);
  ExpectNotebookBack(before, list);
  // Backspace on the last letter ends the find as well.
  Type("o");
  EXPECT_EQ(Found(), (std::vector<std::string>{"Other entry", "Entry 0", "Entry 1"}));
  Key(VK_BACKSPACE, false, false, false, 0x08);
  Pump();
  EXPECT_EQ(FoundPage(), NULLHANDLE);
  ExpectNotebookBack(before, list);
}

// Text typed through an input method or dead keys finds text of the code page
// (UTF-8 here): a character of three bytes whole, an accent folded.
TEST_F(FindJourney, TypedTextOfTheCodePageFindsItsEntries) {
  if (pm::ProcessCodePage() != 1208) GTEST_SKIP() << "the process code page is not UTF-8";
  StartWith("TITLE = \"Journey\"\nPAGE \"Caption\" \"\" \"\" \"One\"\n"
            "ITEM \"/nonexistent/a\" \"\" \"\" \"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\" \"\"\n"
            "ITEM \"/nonexistent/b\" \"\" \"\" \"\xC3\x89" "cran de veille\" \"\"\n"
            "ITEM \"/nonexistent/c\" \"\" \"\" \"Files\" \"\"\n");
  Type("\xE3\x83\x95");
  EXPECT_EQ(Found(), std::vector<std::string>{"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"});
  Key(VK_ESC, false, false, false, 0x1B);
  Pump(30);
  Type("\xC3\xA9" "cr");
  EXPECT_EQ(Found(), std::vector<std::string>{"\xC3\x89" "cran de veille"});
}

// Enter on a match starts it as Enter on its own page does: here its program
// is missing, and the same box says so; the find stays open behind it.
TEST_F(FindJourney, EnterStartsTheSelectedMatchAsItsPageDoes) {
  Start();
  answerBoxes = true;
  Key(VK_NEWLINE, false, false, false, 0x0D);
  PumpUntil([&] { return boxes.size() == 1; });
  Type("other");
  Key(VK_NEWLINE, false, false, false, 0x0D);
  PumpUntil([&] { return boxes.size() == 2; });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("/nonexistent/other"), std::string::npos) << boxes[1];
  EXPECT_EQ(boxes[0].substr(0, boxes[0].find('(')), boxes[1].substr(0, boxes[1].find('(')));
  Pump();
  EXPECT_NE(FoundPage(), NULLHANDLE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), FoundList());
}

// With a find open the wheel scrolls the matches, the help window and a
// minimise come and go, and a page turned to ends the find on that page.
TEST_F(FindJourney, WheelHelpMinimiseAndPageKeysDuringAFind) {
  Start(30);
  SWP frame{};
  WinQueryWindowPos(hwndFrame, &frame);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, frame.cx, frame.cy + 160, SWP_SIZE);
  Pump();
  CreateHelpInstance();
  ASSERT_NE(hwndHelpInstance, NULLHANDLE);
  ASSERT_TRUE(WinAssociateHelpInstance(hwndHelpInstance, hwndFrame));
  Type("entry");
  ASSERT_EQ(Found().size(), 32u);
  const POINTL over = Middle(FoundList());
  pm::HeadlessWheel(over.x, over.y, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(FoundList(), LM_QUERYTOPINDEX, MPVOID, MPVOID)), 3u);
  const std::vector<pm::Pel> finding = ClientPels();

  Key(VK_F1);
  PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) != hwndFrame; });
  const HWND help = WinQueryActiveWindow(HWND_DESKTOP);
  ASSERT_NE(help, hwndFrame) << "no help window";
  Key(VK_ESC, false, false, false, 0x1B);
  PumpUntil([&] { return !WinIsWindow(hab, help); });
  Pump();
  ASSERT_NE(FoundPage(), NULLHANDLE) << "Esc in the help window ended the find";
  ExpectNotebookBack(finding, FoundList());

  WinPostMsg(hwndFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Pump();
  WinPostMsg(hwndFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Pump();
  ASSERT_NE(FoundPage(), NULLHANDLE);
  ExpectNotebookBack(finding, FoundList());

  // Sized, the Found page keeps covering the page area.
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, frame.cx + 80, frame.cy + 100, SWP_SIZE);
  Pump();
  SWP found{}, page{};
  WinQueryWindowPos(FoundPage(), &found);
  WinQueryWindowPos(PageDialog(0), &page);
  EXPECT_EQ((std::vector<LONG>{found.x, found.y, found.cx, found.cy}), (std::vector<LONG>{page.x, page.y, page.cx, page.cy}));
  EXPECT_GT(page.cx, 0);

  Key(VK_PAGEDOWN, false, true);
  Pump();
  EXPECT_EQ(FoundPage(), NULLHANDLE);
  EXPECT_EQ(TopPageIndex(), 1u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ListOf(1));
  EXPECT_TRUE(WinIsWindowVisible(PageDialog(1)));
  // A find from the tabs, ended by a page key there: the tabs keep the focus.
  Key(VK_TAB);
  Pump(30);
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwndNB);
  Type("third");
  ASSERT_EQ(Found(), std::vector<std::string>{"Third entry"});
  Key(VK_PAGEUP, false, true);
  Pump();
  EXPECT_EQ(FoundPage(), NULLHANDLE);
  EXPECT_EQ(TopPageIndex(), 0u);
  WinDestroyHelpInstance(hwndHelpInstance);
  hwndHelpInstance = NULLHANDLE;
}

}  // namespace
}  // namespace app_test
