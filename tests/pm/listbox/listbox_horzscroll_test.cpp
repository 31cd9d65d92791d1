// A text list with LS_HORZSCROLL: the horizontal scroll bar under the items
// moves their text sideways, by arrow, key or thumb, only as far as the widest
// item needs.
#include "listbox_fixture.h"

namespace lbtest {
namespace {

constexpr LONG kAreaTop = 201;
constexpr LONG kBarY = 10;  // the middle of the horizontal scroll bar

class HorzScrollTest : public ListBoxTest {
 protected:
  void SetUp() override {
    ListBoxTest::SetUp();
    list = MakeList(LS_HORZSCROLL);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0xFFFF), MPFROMP("MWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMW end"));
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0xFFFF), MPFROMP("short"));
    WinSetFocus(HWND_DESKTOP, list);
    msgseq::Pump(hab);
    HPS hps = WinGetPS(list);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof(fm), &fm);
    WinReleasePS(hps);
    rowHeight = fm.lMaxBaselineExt;
    line = std::max<LONG>(rowHeight / 2, 4);
  }
  // The first row's pels from x = 1 to 150, as a string of ink and paper.
  std::string FirstRow() {
    const pm::Pel back = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
    std::string ink;
    for (LONG x = 1; x < 150; ++x) {
      bool any = false;
      for (LONG y = kAreaTop - rowHeight; y < kAreaTop; ++y) any |= ListPel(x, y) != back;
      ink += any ? '#' : '.';
    }
    return ink;
  }

  HWND list = NULLHANDLE;
  LONG rowHeight = 0;
  LONG line = 0;
};

TEST_F(HorzScrollTest, ArrowsAndKeysMoveTheTextByALine) {
  const std::string start = FirstRow();
  ASSERT_NE(start.find('#'), std::string::npos);
  // The right arrow sits at the right end of the bar, left of the vertical bar.
  Click(170, kBarY);
  std::string moved = FirstRow();
  EXPECT_EQ(moved.substr(0, 100), start.substr(static_cast<std::size_t>(line), 100));
  pm::HeadlessKey(VK_LEFT);
  msgseq::Pump(hab);
  EXPECT_EQ(FirstRow(), start);
  // Nothing lies left of the start.
  pm::HeadlessKey(VK_LEFT);
  Click(8, kBarY);
  EXPECT_EQ(FirstRow(), start);
}

TEST_F(HorzScrollTest, TheThumbGoesNoFurtherThanTheWidestItem) {
  // Drag the thumb all the way right: the end of the long text comes into
  // view at the right edge, and no further.
  Inject(pm::InputKind::ButtonDown, 25, kBarY);
  Inject(pm::InputKind::MouseMove, 600, kBarY);
  Inject(pm::InputKind::ButtonUp, 600, kBarY);
  const std::string atEnd = FirstRow();
  // A further arrow click changes nothing.
  Click(170, kBarY);
  EXPECT_EQ(FirstRow(), atEnd);
  // The text's last ink lies near the right edge of the items (x = 179).
  const pm::Pel back = static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
  LONG lastInk = 0;
  for (LONG x = 1; x < 179; ++x) {
    for (LONG y = kAreaTop - rowHeight; y < kAreaTop; ++y) {
      if (ListPel(x, y) != back) lastInk = x;
    }
  }
  EXPECT_GT(lastInk, 165);
}

TEST_F(HorzScrollTest, ItemsThatFitLeaveTheBarDisabled) {
  WinSendMsg(list, LM_DELETEITEM, MPFROMLONG(0), MPVOID);
  msgseq::Pump(hab);
  const std::string start = FirstRow();
  Click(170, kBarY);
  pm::HeadlessKey(VK_RIGHT);
  msgseq::Pump(hab);
  EXPECT_EQ(FirstRow(), start);
}

}  // namespace
}  // namespace lbtest
