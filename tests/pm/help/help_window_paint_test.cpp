// What the help window draws: the panel's text inside the text area, wrapped
// to its width, preformatted lines in a fixed-pitch font, and scrolling.
#include "help_fixture.h"

#include "display/display.h"
#include "gpi/colors.h"

#include <pm/frame.h>

#include <algorithm>
#include <vector>

namespace {

using helptest::HelpTest;

HELPTABLE table[] = {{1, nullptr, 1000}, {0, nullptr, 0}};

struct Band {
  LONG bottom, top, left, right;  // desktop pels holding ink
};

class HelpWindowPaint : public HelpTest {
 protected:
  // Shows panel 1000 of a library made of text and gives the help window.
  HWND Show(const std::string &text) {
    scratch.Write("lib/PAINT.HLP", ":panel 1000 Painted\n" + text);
    init = Init(table, "PAINT.HLP");
    instance = WinCreateHelpInstance(hab, &init);
    EXPECT_NE(instance, NULLHANDLE);
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(1000), MPVOID);
    msgseq::Pump(hab);
    return WinQueryFocus(HWND_DESKTOP);
  }
  void TearDown() override {
    if (instance != NULLHANDLE) WinDestroyHelpInstance(instance);
    HelpTest::TearDown();
  }

  // The text area of the help window in desktop pels: its client left of the scroll bar.
  static RECTL TextArea(HWND client) {
    RECTL rcl;
    WinQueryWindowRect(client, &rcl);
    WinMapWindowPoints(client, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&rcl), 2);
    rcl.xRight -= std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 12);
    return rcl;
  }

  static pm::Pel Rgb(LONG colour) {
    return *pm::ResolveColor(pm::PsAttributes{}, colour, pm::ColorRole::Foreground);
  }

  // Rows of ink in area, top first, grouped into bands of touching rows.
  static std::vector<Band> InkBands(const RECTL &area) {
    const pm::Surface &desktop = pm::DisplayDesktop();
    pm::Pel paper = Rgb(SYSCLR_WINDOW);
    std::vector<Band> bands;
    bool inBand = false;
    for (LONG y = area.yTop - 1; y >= area.yBottom; --y) {
      LONG left = area.xRight, right = area.xLeft - 1;
      for (LONG x = area.xLeft; x < area.xRight; ++x) {
        if (desktop.At(x, y) == paper) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      if (right < left) {
        inBand = false;
        continue;
      }
      if (!inBand) bands.push_back({y, y, left, right});
      Band &b = bands.back();
      b.bottom = y;
      b.left = std::min(b.left, left);
      b.right = std::max(b.right, right);
      inBand = true;
    }
    return bands;
  }

  // Bands of ink joined into lines of text: a gap shorter than half the taller
  // band lies within a line (between a letter and its accent or dot).
  static std::vector<Band> TextLines(const RECTL &area) {
    std::vector<Band> lines;
    for (const Band &b : InkBands(area)) {
      if (!lines.empty()) {
        Band &last = lines.back();
        LONG taller = std::max(last.top - last.bottom, b.top - b.bottom) + 1;
        if (last.bottom - b.top - 1 < taller / 2) {
          last = {b.bottom, last.top, std::min(last.left, b.left), std::max(last.right, b.right)};
          continue;
        }
      }
      lines.push_back(b);
    }
    return lines;
  }

  static std::vector<pm::Pel> Pels(const RECTL &area) {
    std::vector<pm::Pel> pels;
    for (LONG y = area.yBottom; y < area.yTop; ++y)
      for (LONG x = area.xLeft; x < area.xRight; ++x) pels.push_back(pm::DisplayDesktop().At(x, y));
    return pels;
  }

  HELPINIT init{};
  HWND instance = NULLHANDLE;
};

TEST_F(HelpWindowPaint, BlocksAreDrawnBelowTheTitle) {
  HWND hwnd = Show(
      ":h Heading\n"
      "A paragraph.\n"
      ":li An item\n");
  RECTL area = TextArea(hwnd);
  std::vector<Band> bands = InkBands(area);
  ASSERT_EQ(bands.size(), 3u);
  // Top down, each below the last; the item is indented past its bullet.
  EXPECT_GT(bands[0].bottom, bands[1].top);
  EXPECT_GT(bands[1].bottom, bands[2].top);
  EXPECT_LT(bands[0].left, bands[2].left);
  EXPECT_GT(bands[0].top - bands[0].bottom, bands[1].top - bands[1].bottom - 2);  // the heading is no smaller
  // The short panel leaves the lower half of the window clean.
  EXPECT_GT(bands[2].bottom, (area.yBottom + area.yTop) / 2);

  // The frame's title bar names the help window and the panel.
  HWND titlebar = WinWindowFromID(FocusFrame(), FID_TITLEBAR);
  CHAR title[64] = "";
  WinQueryWindowText(titlebar, sizeof title, title);
  EXPECT_STREQ(title, "KLIV Help - Painted");
  RECTL bar;
  WinQueryWindowRect(titlebar, &bar);
  WinMapWindowPoints(titlebar, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&bar), 2);
  EXPECT_EQ(pm::DisplayDesktop().At(bar.xLeft + 2, (bar.yBottom + bar.yTop) / 2), Rgb(SYSCLR_ACTIVETITLE));
}

TEST_F(HelpWindowPaint, PreformattedLinesUseAFixedPitchFont) {
  // Sixteen narrow letters against sixteen wide ones, each line set apart by an
  // empty one, so that a line's ink spans its advance widths whatever the
  // letters look like (a dot over an i, say, that stands clear of its stem).
  HWND hwnd = Show(
      "iiiiiiiiiiiiiiii\n"
      "\n"
      "WWWWWWWWWWWWWWWW\n"
      ":pre\n"
      "iiiiiiiiiiiiiiii\n"
      "\n"
      "WWWWWWWWWWWWWWWW\n"
      ":endpre\n");
  std::vector<Band> lines = TextLines(TextArea(hwnd));
  ASSERT_EQ(lines.size(), 4u);
  auto width = [](const Band &b) { return b.right - b.left + 1; };
  EXPECT_GT(width(lines[1]), 2 * width(lines[0]));   // proportional
  EXPECT_NEAR(width(lines[2]), width(lines[3]), 3);  // fixed pitch
}

TEST_F(HelpWindowPaint, ParagraphsWrapInsideTheTextArea) {
  std::string words;
  for (int i = 0; i < 150; ++i) words += "wrapping words ";
  HWND hwnd = Show(words + "\n");
  RECTL area = TextArea(hwnd);
  std::vector<Band> bands = InkBands(area);
  ASSERT_GT(bands.size(), 5u);
  for (const Band &b : bands) EXPECT_LT(b.right, area.xRight - 4);
}

TEST_F(HelpWindowPaint, KeysAndTheScrollBarScrollTheText) {
  std::string lines = ":pre\n";
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\n";
  HWND hwnd = Show(lines + ":endpre\n");
  RECTL area = TextArea(hwnd);
  std::vector<pm::Pel> top = Pels(area);

  pm::HeadlessKey(VK_PAGEDOWN);
  msgseq::Pump(hab);
  std::vector<pm::Pel> paged = Pels(area);
  EXPECT_NE(paged, top);
  pm::HeadlessKey(VK_HOME);
  msgseq::Pump(hab);
  EXPECT_EQ(Pels(area), top);

  // A click in the trough below the thumb pages as Page Down does.
  LONG scrollCx = std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 12);
  pm::HeadlessClick(area.xRight + scrollCx / 2, area.yBottom + 40);
  msgseq::Pump(hab);
  EXPECT_EQ(Pels(area), paged);

  // At the end the text stops: a further line down changes nothing.
  pm::HeadlessKey(VK_END);
  msgseq::Pump(hab);
  std::vector<pm::Pel> end = Pels(area);
  EXPECT_NE(end, top);
  pm::HeadlessKey(VK_DOWN);
  msgseq::Pump(hab);
  EXPECT_EQ(Pels(area), end);
}

// A notch of the wheel over the text scrolls three lines, as three presses
// of the down arrow do; tenths of a notch add up to the same.
TEST_F(HelpWindowPaint, TheWheelScrollsThreeLinesANotch) {
  std::string lines = ":pre\n";
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\n";
  HWND hwnd = Show(lines + ":endpre\n");
  RECTL area = TextArea(hwnd);
  std::vector<pm::Pel> top = Pels(area);
  for (int i = 0; i < 3; ++i) pm::HeadlessKey(VK_DOWN);
  msgseq::Pump(hab);
  std::vector<pm::Pel> threeDown = Pels(area);
  ASSERT_NE(threeDown, top);
  pm::HeadlessKey(VK_HOME);
  msgseq::Pump(hab);

  LONG x = (area.xLeft + area.xRight) / 2, y = (area.yBottom + area.yTop) / 2;
  pm::HeadlessWheel(x, y, -WHEEL_DELTA);
  msgseq::Pump(hab);
  EXPECT_EQ(Pels(area), threeDown);
  pm::HeadlessWheel(x, y, WHEEL_DELTA);
  msgseq::Pump(hab);
  EXPECT_EQ(Pels(area), top);
  for (int i = 0; i < 10; ++i) pm::HeadlessWheel(x, y, -WHEEL_DELTA / 10);
  msgseq::Pump(hab);
  EXPECT_EQ(Pels(area), threeDown);
}

}  // namespace
