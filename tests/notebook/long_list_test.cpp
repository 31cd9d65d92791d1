// A page with more entries than its list shows, scrolled as a user scrolls
// it: every state on the screen must equal a fresh drawing of the same
// scroll position, and nothing of an entry may reach the list's border.
#include "support/app_fixture.h"

#include "display/display.h"
#include "display/headless/headless.h"
#include "notebook/notebook.h"
#include "notebook/page.h"

#include <pm/gpi.h>
#include <pm/listbox.h>

#include <string>
#include <vector>

namespace app_test {
namespace {

class LongListTest : public AppTest {
 protected:
  void TearDown() override {
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    AppTest::TearDown();
  }

  void Start(int entries) {
    std::string data = "PAGE \"Long\" \"Many entries\" \"Status\" \"Long\"\n";
    for (int i = 0; i < entries; ++i) {
      data += "ITEM \"p" + std::to_string(i) + "\" \"\" \"\" \"Entry number " + std::to_string(i) +
              " with a description\" \"\"\n";
    }
    program.Write("KLIV.DAT", data);
    LogoTime("0");
    Arguments({});
    RegisterClientClass();
    hwndFrame = CreateMainWindow(&hwndClient);
    ASSERT_NE(hwndFrame, NULLHANDLE);
    TurnToFirstPage(hwndClient);
    SetFramePos(hwndFrame);
    Settle();
    list = WinWindowFromID(top_page_ptr->hwnd, ID_PAGE_LISTBOX);
    ASSERT_NE(list, NULLHANDLE);
    WinSetFocus(HWND_DESKTOP, list);
    Settle();
  }

  // The list box's pels on the desktop, bottom row first.
  std::vector<pm::Pel> ListPels() {
    RECTL rcl;
    WinQueryWindowRect(list, &rcl);
    POINTL origin{0, 0};
    WinMapWindowPoints(list, HWND_DESKTOP, &origin, 1);
    std::vector<pm::Pel> pels;
    for (LONG y = 0; y < rcl.yTop; ++y)
      for (LONG x = 0; x < rcl.xRight; ++x) pels.push_back(pm::DisplayDesktop().At(origin.x + x, origin.y + y));
    return pels;
  }

  // The same scroll position drawn from nothing.
  std::vector<pm::Pel> FreshPels() {
    WinInvalidateRect(list, nullptr, TRUE);
    Settle();
    return ListPels();
  }

  LONG Top() { return static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID))); }

  LONG Selected() {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID)));
  }

  HWND hwndFrame = NULLHANDLE, hwndClient = NULLHANDLE, list = NULLHANDLE;
};

// PgDn from the top to the end of a 30-entry list, at frame heights that
// cut the last shown entry at different places.
TEST_F(LongListTest, EveryScrollPositionLooksLikeAFreshDrawing) {
  Start(30);
  const pm::Pel border = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0));
  SWP start{};
  WinQueryWindowPos(hwndFrame, &start);
  for (LONG taller : {150, 164, 181}) {
    WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, start.cx, start.cy + taller, SWP_SIZE);
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(0), MPVOID);
    Settle();
    RECTL rcl;
    WinQueryWindowRect(list, &rcl);
    SCOPED_TRACE("list height " + std::to_string(rcl.yTop));
    ASSERT_NE((rcl.yTop - 2) % (IconHeight + 10), 0) << "no entry is cut";
    LONG lastSelected = -1;
    for (int step = 0; step < 15 && Selected() != lastSelected; ++step) {
      SCOPED_TRACE("PgDn " + std::to_string(step) + ", top " + std::to_string(Top()));
      lastSelected = Selected();
      std::vector<pm::Pel> shown = ListPels();
      // The bottom border stays whole under a partly shown entry.
      for (LONG x = 0; x < rcl.xRight; ++x) ASSERT_EQ(shown[static_cast<std::size_t>(x)], border) << "x " << x;
      ASSERT_EQ(shown, FreshPels());
      ASSERT_TRUE(pm::HeadlessKey(VK_PAGEDOWN));
      Settle();
    }
    EXPECT_EQ(lastSelected, 29);
    EXPECT_GT(Top(), 20);
  }
}

// The wheel over the page's list scrolls it three entries a notch, drawn as
// a fresh drawing of the same position is; the selection stays.
TEST_F(LongListTest, TheWheelOverTheListScrollsItThreeEntriesANotch) {
  Start(30);
  SWP swp{};
  WinQueryWindowPos(hwndFrame, &swp);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, swp.cx, swp.cy + 164, SWP_SIZE);
  Settle();
  RECTL rcl;
  WinQueryWindowRect(list, &rcl);
  POINTL middle{rcl.xRight / 2, rcl.yTop / 2};
  WinMapWindowPoints(list, HWND_DESKTOP, &middle, 1);
  for (LONG expected : {3, 6, 9}) {
    ASSERT_TRUE(pm::HeadlessWheel(middle.x, middle.y, -WHEEL_DELTA));
    Settle();
    EXPECT_EQ(Top(), expected);
    std::vector<pm::Pel> shown = ListPels();
    EXPECT_EQ(shown, FreshPels()) << "top " << expected;
  }
  pm::HeadlessWheel(middle.x, middle.y, 2 * WHEEL_DELTA);
  Settle();
  EXPECT_EQ(Top(), 3);
  EXPECT_EQ(Selected(), 0);
}

}  // namespace
}  // namespace app_test
