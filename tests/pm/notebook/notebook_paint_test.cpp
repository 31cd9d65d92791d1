// What a notebook looks like: page and tab colours, the top page's tab joined
// to its page, the status text in its line, the binding's rings; and a
// screenshot of a three-page book.
#include "notebook_fixture.h"

#include "controls/notebook.h"
#include "display/display.h"
#include "gpi/colors.h"

#include <pm/listbox.h>

#include <set>

namespace nbtest {
namespace {

pm::Pel Rgb(LONG colour) { return *pm::ResolveColor(pm::PsAttributes{}, colour, pm::ColorRole::Foreground); }

class NotebookPaint : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    Owner().makePages = false;  // the page area shows the page itself
    book = MakeBook(400, 300);
    WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_DIALOGBACKGROUND)),
               MPFROMLONG(BKA_BACKGROUNDMAJORCOLORINDEX));
    WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(CLR_CYAN)),
               MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
    ids = Fill(book, 3);
    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(50, 24), MPFROMSHORT(BKA_MAJORTAB));
    Settle();
    // Where this book (400 x 300, spiral binding, 50 x 24 tabs, the test
    // fonts' 16-pel text) puts its pieces, worked out by hand: a 2-pel margin,
    // 14 pels of binding, three back pages of 2 pels and the tab column with
    // 3 pels either side of the tab text; the status line is the text and 6.
    ASSERT_EQ(pm::NotebookTextHeight(book), 16);
    layout.page = {16, 8, 336, 298};
    layout.binding = {2, 8, 16, 298};
    layout.pageWindow = {17, 31, 335, 297};
    layout.statusLine = {17, 9, 291, 31};
    layout.backButton = {291, 9, 313, 31};
    layout.forwardButton = {313, 9, 335, 31};
  }
  // The n-th tab shown: the column runs from 342 to 398, from the page's top down.
  static RECTL Tab(LONG n) { return RECTL{342, 274 - 24 * n, 398, 298 - 24 * n}; }
  pm::Pel At(LONG x, LONG y) {
    POINTL pt = OnDesktop(book, x, y);
    return pm::DisplayDesktop().At(pt.x, pt.y);
  }
  // The colours inside a rectangle of the notebook, by pel.
  std::set<pm::Pel> ColoursIn(const RECTL &r) {
    std::set<pm::Pel> seen;
    for (LONG y = r.yBottom; y < r.yTop; ++y)
      for (LONG x = r.xLeft; x < r.xRight; ++x) seen.insert(At(x, y));
    return seen;
  }

  HWND book = NULLHANDLE;
  std::vector<ULONG> ids;
  pm::NotebookLayout layout{};
};

TEST_F(NotebookPaint, PageTabsStatusLineAndBindingShowInTheirPlaces) {
  const RECTL &pw = layout.pageWindow;
  EXPECT_EQ(At((pw.xLeft + pw.xRight) / 2, (pw.yBottom + pw.yTop) / 2), Rgb(CLR_CYAN));
  // The top page's tab has the page's colour, the others the tab colour.
  RECTL top = Tab(0), other = Tab(1);
  EXPECT_EQ(At(top.xRight - 3, top.yBottom + 3), Rgb(CLR_CYAN));
  EXPECT_EQ(At(other.xRight - 3, other.yBottom + 3), Rgb(SYSCLR_DIALOGBACKGROUND));
  // Tab text and status text are drawn: something other than the paper shows there.
  EXPECT_TRUE(ColoursIn(RECTL{top.xLeft + 2, top.yBottom + 2, top.xRight - 2, top.yTop - 2})
                  .count(Rgb(SYSCLR_WINDOWTEXT)));
  EXPECT_TRUE(ColoursIn(layout.statusLine).count(Rgb(SYSCLR_WINDOWTEXT)));
  // Centred: the text stays clear of both ends of the status line (the
  // binding's holes are punched into its left edge).
  const RECTL &s = layout.statusLine;
  for (const RECTL &end :
       {RECTL{s.xLeft + 8, s.yBottom, s.xLeft + 28, s.yTop}, RECTL{s.xRight - 20, s.yBottom, s.xRight, s.yTop}})
    EXPECT_FALSE(ColoursIn(end).count(Rgb(SYSCLR_WINDOWTEXT)));
  // Spiral rings cross the binding.
  EXPECT_TRUE(ColoursIn(layout.binding).count(Rgb(SYSCLR_WINDOWFRAME)));

  // The focus mark on the top page's tab comes and goes with the focus.
  RECTL mark{top.xLeft + 1, top.yBottom + 1, top.xLeft + 2, top.yBottom + 2};
  EXPECT_EQ(At(mark.xLeft, mark.yBottom), Rgb(CLR_CYAN));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, book));
  Settle();
  EXPECT_EQ(At(mark.xLeft, mark.yBottom), Rgb(SYSCLR_WINDOWTEXT));
  WinSetFocus(HWND_DESKTOP, owner);
  Settle();
  EXPECT_EQ(At(mark.xLeft, mark.yBottom), Rgb(CLR_CYAN));

  // Turning moves the page colour to the new page's tab, and the new status text shows.
  WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(ids[1]), MPVOID);
  Settle();
  EXPECT_EQ(At(top.xRight - 3, top.yBottom + 3), Rgb(SYSCLR_DIALOGBACKGROUND));
  EXPECT_EQ(At(other.xRight - 3, other.yBottom + 3), Rgb(CLR_CYAN));
}

// With the colours the application gives (tabs and page both pale grey),
// the top tab is the page's paper reaching out to it, and the tabs behind
// are darker, each in its full frame.
TEST_F(NotebookPaint, TheTopTabIsJoinedToItsPageAndTheOthersAreDarker) {
  WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_FIELDBACKGROUND)),
             MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
  Settle();
  const pm::Pel paper = Rgb(SYSCLR_FIELDBACKGROUND), edge = Rgb(SYSCLR_WINDOWFRAME);
  ASSERT_EQ(paper, Rgb(SYSCLR_DIALOGBACKGROUND));
  RECTL top = Tab(0), other = Tab(1);
  // From inside the page to inside the top tab, over the page's edge and
  // the back pages, one colour: nothing parts them.
  for (LONG y : {top.yBottom + 1, (top.yBottom + top.yTop) / 2, top.yTop - 3}) {
    for (LONG x = layout.page.xRight - 3; x < top.xLeft + 2; ++x) EXPECT_EQ(At(x, y), paper) << x << "," << y;
  }
  EXPECT_EQ(At(top.xRight - 1, top.yBottom + 3), edge);
  // The tab behind: a darker paper, framed on all four sides.
  pm::Pel back = At(other.xRight - 3, other.yBottom + 3);
  EXPECT_NE(back, paper);
  EXPECT_LT(back & 0xFF, paper & 0xFF);
  LONG midY = (other.yBottom + other.yTop) / 2, midX = (other.xLeft + other.xRight) / 2;
  EXPECT_EQ(At(other.xLeft, midY), edge);
  EXPECT_EQ(At(other.xRight - 1, midY), edge);
  EXPECT_EQ(At(midX, other.yBottom), edge);
  // Between the back tab and the page the back pages show, with their edges.
  EXPECT_TRUE(ColoursIn(RECTL{layout.page.xRight, midY, other.xLeft, midY + 1}).count(edge));
}

// A status text wider than its line ends in "…" inside the line: none of
// it reaches the binding or the page buttons.
TEST_F(NotebookPaint, AStatusTextWiderThanItsLineIsCut) {
  const RECTL &s = layout.statusLine;
  // Left of the text (the binding and the holes it punches into the line)
  // and right of it (the page buttons).
  auto surroundings = [&] {
    std::vector<pm::Pel> pels;
    for (LONG y = s.yBottom; y < s.yTop; ++y) {
      for (LONG x = layout.binding.xLeft; x < s.xLeft + 8; ++x) pels.push_back(At(x, y));
      for (LONG x = s.xRight - 4; x < layout.forwardButton.xRight; ++x) pels.push_back(At(x, y));
    }
    return pels;
  };
  WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(ids[0]), MPFROMP(""));
  Settle();
  std::vector<pm::Pel> bare = surroundings();
  std::string wide;
  for (int i = 0; i < 12; ++i) wide += "A status text far too wide for its line ";
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(ids[0]), MPFROMP(wide.c_str()))));
  Settle();
  EXPECT_EQ(surroundings(), bare);
  // The cut text still fills the line from end to end.
  auto inked = [&](const RECTL &r) {
    std::set<pm::Pel> seen = ColoursIn(r);
    seen.erase(Rgb(CLR_CYAN));
    return !seen.empty();
  };
  EXPECT_TRUE(inked(RECTL{s.xLeft + 8, s.yBottom, s.xLeft + 24, s.yTop}));
  EXPECT_TRUE(inked(RECTL{s.xRight - 20, s.yBottom, s.xRight - 4, s.yTop}));
}

// Tab texts keep two free pels from either edge of their tab; one wider than
// its tab keeps its beginning and is cut before the tab's end.
TEST_F(NotebookPaint, TabTextsKeepClearOfTheTabsEdges) {
  // Anything but the tab's paper between its top and bottom edges is text.
  auto inked = [&](LONG x0, LONG x1, const RECTL &tab) {
    std::set<pm::Pel> seen = ColoursIn(RECTL{x0, tab.yBottom + 2, x1, tab.yTop - 3});
    seen.erase(At(tab.xLeft + 2, tab.yBottom + 2));
    return !seen.empty();
  };
  WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(ids[1]), MPFROMP("Wide tab text that the tab cannot hold"));
  WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(ids[2]), MPFROMP("WWWWWWWW"));
  Settle();
  for (LONG n : {1, 2}) {
    SCOPED_TRACE(n);
    RECTL tab = Tab(n);
    EXPECT_FALSE(inked(tab.xLeft + 1, tab.xLeft + 3, tab));
    EXPECT_FALSE(inked(tab.xRight - 3, tab.xRight - 1, tab));
    EXPECT_TRUE(inked(tab.xLeft + 3, tab.xLeft + 8, tab));    // the beginning
  }
}

// A book without pages shows its window text on its page, centred.
TEST_F(NotebookTest, ABookWithoutPagesShowsItsTextOnThePage) {
  Owner().makePages = false;
  HWND book = MakeBook(400, 300);
  const char said[] = "Nothing here yet";
  WinSetWindowText(book, const_cast<char *>(said));
  Settle();
  auto inked = [&](const RECTL &r) {
    for (LONG y = r.yBottom; y < r.yTop; ++y)
      for (LONG x = r.xLeft; x < r.xRight; ++x) {
        POINTL pt = OnDesktop(book, x, y);
        if (pm::DisplayDesktop().At(pt.x, pt.y) == Rgb(SYSCLR_WINDOWTEXT)) return true;
      }
    return false;
  };
  // The page of this book, without tabs, runs from 16 to 386 and from 8 to 298; the
  // binding's holes lie at its left edge, the page buttons at its bottom right.
  EXPECT_TRUE(inked(RECTL{150, 140, 250, 190}));
  EXPECT_FALSE(inked(RECTL{30, 40, 100, 290}));
  EXPECT_FALSE(inked(RECTL{300, 40, 380, 290}));
}

MRESULT FieldPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
    WinFillRect(hps, &rcl, SYSCLR_FIELDBACKGROUND);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The book as the application builds it: its colours, three pages, and a
// page window holding a list.
TEST_F(NotebookTest, ThreePageScreenshot) {
  Owner().makePages = false;
  HWND book = MakeBook(560, 360);
  WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_DIALOGBACKGROUND)),
             MPFROMLONG(BKA_BACKGROUNDMAJORCOLORINDEX));
  WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_FIELDBACKGROUND)),
             MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
  std::vector<ULONG> ids = Fill(book, 3);
  WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(60, 26), MPFROMSHORT(BKA_MAJORTAB));
  WinRegisterClass(hab, "NbShotPage", FieldPageProc, CS_CLIPCHILDREN, 8);
  HWND page = WinCreateWindow(owner, "NbShotPage", nullptr, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, owner,
                              HWND_TOP, 200, nullptr, nullptr);
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(page))));
  SWP swp{};
  WinQueryWindowPos(page, &swp);
  HWND list = WinCreateWindow(page, WC_LISTBOX, nullptr, WS_VISIBLE, 4, 4, swp.cx - 8, swp.cy - 8, page, HWND_TOP,
                              1002, nullptr, nullptr);
  ASSERT_NE(list, NULLHANDLE);
  for (const char *item : {"Editor", "Command prompt", "Spreadsheet", "Calendar", "Help viewer"})
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP(item));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
  Settle();
  std::string path = std::string(KLIV_BINARY_DIR) + "/notebook-three-pages.png";
  ASSERT_TRUE(pm::DisplayWriteWindowPng(owner, path));
}

}  // namespace
}  // namespace nbtest
