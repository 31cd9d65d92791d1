// Page turning: BKN_PAGESELECTED reaches the owner synchronously and before
// the new page's window is shown; page windows follow their page; tabs, page
// buttons and keys turn pages in a book of twenty.
#include "notebook_fixture.h"

#include "controls/notebook.h"
#include "display/display.h"
#include "display/headless/headless.h"

namespace nbtest {
namespace {

using msgseq::Mp1;
using msgseq::Sent;
using msgseq::Window;

TEST_F(NotebookTest, TheFirstPageOfAnEmptyBookIsSelectedBeforeItsDataIsSet) {
  HWND book = MakeBook();
  ULONG first = Insert(book);
  // Told inside BKM_INSERTPAGE, when the page had no data yet.
  ASSERT_EQ(Owner().selections.size(), 1u);
  const Selection &s = Owner().selections[0];
  EXPECT_EQ(s.book, book);
  EXPECT_EQ(s.cur, 0u);
  EXPECT_EQ(s.now, first);
  EXPECT_EQ(s.data, nullptr);
  EXPECT_EQ(Top(book), first);
  // The window the owner gave it during the notification is shown with the page.
  HWND page = PageWindow(book, first);
  ASSERT_NE(page, NULLHANDLE);
  EXPECT_TRUE(WinIsWindowVisible(page));
  EXPECT_EQ(WinQueryWindow(page, QW_PARENT), book);
  // Later pages do not become the top page; turning to the top page tells nobody.
  Insert(book);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(first), MPVOID)));
  EXPECT_EQ(Owner().selections.size(), 1u);
}

TEST_F(NotebookTest, TheOwnerHearsOfTheNewPageBeforeItsWindowIsShown) {
  HWND book = MakeBook();
  std::vector<ULONG> ids = Fill(book, 20);
  ULONG second = ids[1];
  // Give the second page its window up front; it stays hidden while not on top.
  HWND page2 = WinCreateWindow(owner, "NbTestPage", nullptr, WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 500,
                               nullptr, nullptr);
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(second), MPFROMHWND(page2))));
  EXPECT_FALSE(WinIsWindowVisible(page2));
  HWND page1 = PageWindow(book, ids[0]);
  Settle();

  msgseq::Sequence seq("owner and page windows");
  Owner().sequence = &seq;
  Owner().selections.clear();
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(second), MPVOID)));
  Owner().sequence = nullptr;
  ASSERT_EQ(Owner().selections.size(), 1u);
  EXPECT_EQ(Owner().selections[0].cur, ids[0]);
  EXPECT_EQ(Owner().selections[0].now, second);
  EXPECT_EQ(Owner().selections[0].windowBefore, page2);
  EXPECT_FALSE(Owner().selections[0].windowShown);
  // The old page's window goes first, then the owner is told, then the new window shows.
  std::vector<msgseq::Received> got;
  for (const msgseq::Received &r : seq.Messages())
    if (r.msg == WM_SHOW || r.msg == WM_CONTROL) got.push_back(r);
  EXPECT_TRUE(msgseq::Matches("owner and page windows", got,
                              std::vector<msgseq::Expect>{
                                  {WM_SHOW, Sent | Window | Mp1, MPFROMLONG(FALSE), MPVOID, page1},
                                  {WM_CONTROL, Sent | Window | Mp1, MPFROM2SHORT(10, BKN_PAGESELECTED), MPVOID, owner},
                                  {WM_SHOW, Sent | Window | Mp1, MPFROMLONG(TRUE), MPVOID, page2},
                              }));
  EXPECT_FALSE(WinIsWindowVisible(page1));
  EXPECT_TRUE(WinIsWindowVisible(page2));

  // Back to the first page: its window exists and shows again, after the notification.
  Owner().selections.clear();
  WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(ids[0]), MPVOID);
  ASSERT_EQ(Owner().selections.size(), 1u);
  EXPECT_EQ(Owner().selections[0].windowBefore, page1);
  EXPECT_FALSE(Owner().selections[0].windowShown);
  EXPECT_TRUE(WinIsWindowVisible(page1));
  EXPECT_FALSE(WinIsWindowVisible(page2));
}

TEST_F(NotebookTest, AutoSizedPageWindowsCoverThePageAreaAndFollowResizes) {
  HWND book = MakeBook(500, 300);
  std::vector<ULONG> ids = Fill(book, 3);
  HWND page = PageWindow(book, ids[0]);
  auto expectCovers = [&](LONG cx, LONG cy) {
    RECTL area{0, 0, cx, cy};
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_CALCPAGERECT, MPFROMP(&area), MPFROMLONG(TRUE))));
    SWP swp{};
    WinQueryWindowPos(page, &swp);
    EXPECT_EQ(swp.x, area.xLeft);
    EXPECT_EQ(swp.y, area.yBottom);
    EXPECT_EQ(swp.cx, area.xRight - area.xLeft);
    EXPECT_EQ(swp.cy, area.yTop - area.yBottom);
    // And back: the notebook rectangle that gives this page area.
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_CALCPAGERECT, MPFROMP(&area), MPFROMLONG(FALSE))));
    EXPECT_EQ(area.xRight - area.xLeft, cx);
    EXPECT_EQ(area.yTop - area.yBottom, cy);
  };
  expectCovers(500, 300);
  WinSetWindowPos(book, NULLHANDLE, 0, 0, 560, 380, SWP_SIZE);
  expectCovers(560, 380);
  // Wider tabs take their width from the page.
  SWP before{};
  WinQueryWindowPos(page, &before);
  WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(120, 30), MPFROMSHORT(BKA_MAJORTAB));
  SWP after{};
  WinQueryWindowPos(page, &after);
  expectCovers(560, 380);
  EXPECT_LT(after.cx, before.cx);
  // A larger font makes the status line taller, and the page window gives way.
  const char large[] = "18.Helv";
  WinSetPresParam(book, PP_FONTNAMESIZE, sizeof large, const_cast<char *>(large));
  SWP larger{};
  WinQueryWindowPos(page, &larger);
  expectCovers(560, 380);
  EXPECT_LT(larger.cy, after.cy);
}

// The page area is as wide as the client width less the tab width and the
// allowance of two scroll-bar widths in dialog units, plus the 4-pel inset of
// a page's controls, on either kind of screen.
class NotebookScreens : public NotebookTest, public ::testing::WithParamInterface<const char *> {
 protected:
  void SetUp() override {
    screen = GetParam();
    NotebookTest::SetUp();
  }
};

TEST_P(NotebookScreens, ThePageAreaHoldsAPageLaidOutBesideTheTabs) {
  // The screen is fixed when the display first opens: run alone (as CTest does) to get the asked-for size.
  if (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) != std::atoi(GetParam()))
    GTEST_SKIP() << "the display was opened with another screen size in this process";
  HWND book = MakeBook(640, 420);
  std::vector<ULONG> ids = Fill(book, 3);
  // The tab width an application gives: the width of its widest tab text.
  HPS hps = WinGetPS(book);
  POINTL box[TXTBOX_COUNT];
  char text[] = "Page 3 of several";
  GpiQueryTextBox(hps, sizeof text - 1, text, TXTBOX_COUNT, box);
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  WinReleasePS(hps);
  LONG longest = box[TXTBOX_CONCAT].x;
  ASSERT_GT(longest, 0);
  WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(static_cast<USHORT>(longest), fm.lMaxBaselineExt + 10),
             MPFROMSHORT(BKA_MAJORTAB));
  POINTL buffer{2 * WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 0};
  ASSERT_TRUE(WinMapDlgPoints(owner, &buffer, 1, TRUE));
  for (LONG cx : {640L, 300L, 1000L}) {
    WinSetWindowPos(book, NULLHANDLE, 0, 0, cx, 420, SWP_SIZE);
    SWP swp{};
    WinQueryWindowPos(PageWindow(book, ids[0]), &swp);
    LONG panelEntryWidth = cx - longest - buffer.x;
    EXPECT_GE(swp.cx, 4 + panelEntryWidth) << "notebook width " << cx << ", tab buffer " << buffer.x;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, NotebookScreens, ::testing::Values("1024x768", "800x600"));

class TwentyPages : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    book = MakeBook(600, 400);
    ids = Fill(book, 20);
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(60, 24), MPFROMSHORT(BKA_MAJORTAB));
    Settle();
    Owner().selections.clear();
    ASSERT_EQ(pm::NotebookTextHeight(book), 16);
  }
  // Worked out by hand for this book (600 x 400, 60 x 24 tabs, 16-pel text):
  // the tab column runs from 534 to 598 and from 394 down, room for 16 tabs;
  // the page buttons are 22 pels square in the page's bottom right corner.
  static constexpr size_t kTabsShown = 16;
  static constexpr RECTL kBackButton{483, 9, 505, 31}, kForwardButton{505, 9, 527, 31};
  // The centre of the n-th tab shown, on the desktop.
  POINTL TabCentre(size_t n) {
    EXPECT_LT(n, kTabsShown);
    return OnDesktop(book, 566, 382 - 24 * static_cast<LONG>(n));
  }
  void Click(POINTL pt) {
    pm::HeadlessClick(pt.x, pt.y);
    Settle();
  }
  // How many of the book's pels differ from a drawing of it made afresh.
  size_t DifferingFromFresh() {
    const POINTL corner = OnDesktop(book, 0, 0);
    auto pels = [&] {
      std::vector<pm::Pel> out;
      for (LONG y = 0; y < 400; ++y)
        for (LONG x = 0; x < 600; ++x) out.push_back(pm::DisplayDesktop().At(corner.x + x, corner.y + y));
      return out;
    };
    const std::vector<pm::Pel> shown = pels();
    WinInvalidateRect(book, nullptr, TRUE);
    Settle();
    const std::vector<pm::Pel> fresh = pels();
    size_t n = 0;
    for (size_t i = 0; i < shown.size(); ++i) n += shown[i] != fresh[i];
    return n;
  }
  // Only the top page's window is visible, and every selected page got one.
  void ExpectOnlyTopShown() {
    ULONG top = Top(book);
    for (ULONG id : ids) {
      HWND w = PageWindow(book, id);
      if (id == top) {
        ASSERT_NE(w, NULLHANDLE);
        EXPECT_TRUE(WinIsWindowVisible(w));
      } else if (w != NULLHANDLE) {
        EXPECT_FALSE(WinIsWindowVisible(w)) << "page " << id;
      }
    }
  }

  HWND book = NULLHANDLE;
  std::vector<ULONG> ids;
};

TEST_F(TwentyPages, TabClicksTurnToTheirPage) {
  const size_t shown = kTabsShown;  // not all twenty fit: the column scrolls
  Click(TabCentre(3));
  EXPECT_EQ(Top(book), ids[3]);
  ASSERT_EQ(Owner().selections.size(), 1u);
  EXPECT_EQ(Owner().selections[0].cur, ids[0]);
  EXPECT_EQ(Owner().selections[0].now, ids[3]);
  ExpectOnlyTopShown();
  // Clicking the tab of the top page changes nothing.
  Click(TabCentre(3));
  EXPECT_EQ(Owner().selections.size(), 1u);
  // The last page's tab comes into the column when it is turned to, and a
  // click on it still finds it.
  WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(ids[19]), MPVOID);
  Settle();
  Click(TabCentre(shown - 1));
  EXPECT_EQ(Top(book), ids[19]);
  Click(TabCentre(shown - 2));
  EXPECT_EQ(Top(book), ids[18]);
  ExpectOnlyTopShown();
}

// The page buttons and Page Up/Down turn one page, Home and End to either
// end; on the tabs the arrows move the focus mark and Enter or Space turns.
TEST_F(TwentyPages, PageButtonsAndKeysTurnOnePageOrToEitherEnd) {
  auto centre = [&](const RECTL &r) { return OnDesktop(book, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2); };
  Click(centre(kForwardButton));
  Click(centre(kForwardButton));
  EXPECT_EQ(Top(book), ids[2]);
  Click(centre(kBackButton));
  EXPECT_EQ(Top(book), ids[1]);

  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, book));
  struct Step {
    USHORT key;
    size_t expected;
  } steps[] = {{VK_PAGEDOWN, 2}, {VK_DOWN, 2},     {VK_NEWLINE, 3}, {VK_END, 19}, {VK_PAGEDOWN, 19},
               {VK_PAGEUP, 18},  {VK_HOME, 0},     {VK_LEFT, 0},    {VK_RIGHT, 0}, {VK_SPACE, 1}};
  for (const Step &s : steps) {
    pm::HeadlessKey(s.key);
    Settle();
    EXPECT_EQ(Top(book), ids[s.expected]) << "key " << s.key;
    // A turn draws only what it changes, and all of it.
    EXPECT_EQ(DifferingFromFresh(), 0u) << "key " << s.key;
  }
  ExpectOnlyTopShown();
  // Each turn was reported once, from the page left to the page reached.
  for (size_t i = 1; i < Owner().selections.size(); ++i)
    EXPECT_EQ(Owner().selections[i].cur, Owner().selections[i - 1].now);
}

// Alt with a key of the tabs is not theirs (Alt+Space opens the system menu);
// Alt with Page Down still turns.
TEST_F(TwentyPages, AltLeavesTheTabsKeysButThePageKeys) {
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, book));
  // The mark on the next tab: Space or Enter would turn to it.
  pm::HeadlessKey(VK_DOWN);
  Settle();
  struct Step {
    USHORT vk;
    ULONG character;
    size_t expected;
  } steps[] = {{0, ' ', 0}, {VK_NEWLINE, 0, 0}, {VK_END, 0, 0}, {VK_PAGEDOWN, 0, 1}};
  for (const Step &s : steps) {
    pm::InputEvent down;
    down.kind = pm::InputKind::Key;
    down.virtualKey = s.vk;
    down.character = s.character;
    down.alt = true;
    pm::HeadlessInject(down);
    pm::InputEvent up = down;
    up.keyUp = true;
    pm::HeadlessInject(up);
    Settle();
    EXPECT_EQ(Top(book), ids[s.expected]) << "Alt with key " << s.vk << " character " << s.character;
  }
}

TEST_F(NotebookTest, AnOwnerThatTurnsAgainDuringTheNotificationWins) {
  HWND book = MakeBook();
  std::vector<ULONG> ids = Fill(book, 3);
  Owner().makePages = false;
  // Subclass the owner so that the selection of page 2 turns on to page 3.
  static HWND s_book;
  static ULONG s_from, s_to;
  static PFNWP s_old;
  s_book = book;
  s_from = ids[1];
  s_to = ids[2];
  s_old = WinSubclassWindow(owner, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    MRESULT r = s_old(hwnd, msg, mp1, mp2);
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BKN_PAGESELECTED &&
        static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2))->ulPageIdNew == s_from)
      WinSendMsg(s_book, BKM_TURNTOPAGE, MPFROMLONG(s_to), MPVOID);
    return r;
  });
  HWND w2 = WinCreateWindow(owner, "NbTestPage", nullptr, 0, 0, 0, 5, 5, owner, HWND_TOP, 2, nullptr, nullptr);
  HWND w3 = WinCreateWindow(owner, "NbTestPage", nullptr, 0, 0, 0, 5, 5, owner, HWND_TOP, 3, nullptr, nullptr);
  WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[1]), MPFROMHWND(w2));
  WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[2]), MPFROMHWND(w3));
  WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(ids[1]), MPVOID);
  EXPECT_EQ(Top(book), ids[2]);
  EXPECT_FALSE(WinIsWindowVisible(w2));
  EXPECT_TRUE(WinIsWindowVisible(w3));
  WinSubclassWindow(owner, s_old);
}

TEST_F(NotebookTest, AnOwnerMayDestroyTheNotebookWhileBeingTold) {
  // On the first page's insertion and on a later turn.
  for (bool onInsert : {true, false}) {
    HWND book = MakeBook();
    std::vector<ULONG> ids;
    if (!onInsert) ids = Fill(book, 2);
    static PFNWP s_old;
    s_old = WinSubclassWindow(owner, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
      if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BKN_PAGESELECTED)
        WinDestroyWindow(static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2))->hwndBook);
      return s_old(hwnd, msg, mp1, mp2);
    });
    if (onInsert)
      EXPECT_NE(Insert(book), 0u);
    else
      WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(ids[1]), MPVOID);
    WinSubclassWindow(owner, s_old);
    EXPECT_FALSE(WinIsWindow(hab, book));
    EXPECT_EQ(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_TOP, 0)), nullptr);
  }
}

}  // namespace
}  // namespace nbtest
