// The platform at twice its scale (this program runs with PM_SCALE=2): the
// desktop keeps its pels, while fonts are rendered at twice the resolution,
// system metrics and icons are twice their size, and dialog units follow the
// system font. Text is drawn at the screen's own pels, not enlarged pel by pel.
#include "content/globals.h"
#include "controls/menu_internal.h"
#include "core/resources.h"
#include "core/window.h"
#include "core/window_table.h"
#include "gpi/font_engine.h"
#include "gpi/font_name.h"
#include "gpi/ps.h"
#include "gpi/surface.h"
#include "image/icon_pointer.h"
#include "image/pm_icon_decode.h"
#include "notebook/drawitem.h"
#include "support/headless_desktop.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/button.h>
#include <pm/frame.h>
#include <pm/icon.h>
#include <pm/listbox.h>
#include <pm/menu.h>
#include <pm/static.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Before anything reads the scale, which is read once.
[[maybe_unused]] const int kScaleSet = ::setenv("PM_SCALE", "2", 1);

class ScaleTwo : public kliv::test::HeadlessDesktopTest {
 protected:
  void Settle() {
    QMSG qmsg;
    for (int i = 0; i < 10000 && WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE); ++i) WinDispatchMsg(hab, &qmsg);
  }
  static pm::Pel WindowPel(HWND hwnd, LONG x, LONG y) { return pm::FindWindow(hwnd)->top->surface->At(x, y); }
};

TEST_F(ScaleTwo, MetricsFontsAndDialogUnitsAreTwiceTheirSizeOnAScreenOfItsOwnPels) {
  // The screen is PM_SCREEN's, in its own pels (the fixture asks for twice 1024 x 768).
  EXPECT_STREQ(std::getenv("PM_SCREEN"), "2048x1536");
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 2048);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 1536);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXICON), 80);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 40);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 48);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 2);

  // The system font at twice the resolution of the screen's size (120 dpi from 1024 x 768 up).
  pm::Surface surface(8, 8);
  HPS hps = pm::CreateSurfacePS(&surface, POINTL{0, 0}, {});
  FONTMETRICS fm{};
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
  GpiDestroyPS(hps);
  EXPECT_EQ(fm.sXDeviceRes, 240);
  EXPECT_EQ(fm.sNominalPointSize, 80);
  const pm::FontMetricsData &once = pm::MetricsOf(*pm::RealizeFont(*pm::ParseFontNameSize("8.Helv"), 120));
  EXPECT_NEAR(fm.lMaxBaselineExt, 2 * once.MaxBaselineExt(), 2);
  // Dialog units come from that font's character box.
  POINTL unit{4, 8};
  ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, &unit, 1, TRUE));
  EXPECT_EQ(unit.x, fm.lAveCharWidth);
  EXPECT_EQ(unit.y, fm.lMaxBaselineExt);
}

// An icon comes at twice the scale-1 size: the member made for that size
// where the file has one, not the scale-1 member enlarged.
TEST_F(ScaleTwo, IconsComeAtTheLargerSize) {
  HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, 1006);
  ASSERT_NE(icon, NULLHANDLE);
  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(icon, &info));
  BITMAPINFOHEADER2 header{};
  header.cbFix = sizeof header;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(info.hbmColor, &header));
  EXPECT_EQ(header.cx, 80u);
  EXPECT_EQ(header.cy, 80u);

  const pm::DecodedIcons file = pm::DecodePmIconFile(pm::FindResource(0, pm::ResourceType::Pointer, 1006));
  ASSERT_TRUE(file) << file.error;
  const auto member = std::find_if(file.images.begin(), file.images.end(), [](const pm::IconImage &m) { return m.cx == 80; });
  ASSERT_NE(member, file.images.end());
  const std::optional<pm::IconImage> shown = pm::ImageFromPointer(icon);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->andMask, member->andMask);
  EXPECT_EQ(shown->pels, member->pels);
}

// Glyph edges fall on single pels: whichever way the text's pels are cut
// into 2 x 2 blocks, many blocks that touch the ink are not of one colour,
// as none would be in text enlarged pel by pel.
TEST_F(ScaleTwo, GlyphEdgesAreNotDoubled) {
  HWND text = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "Everyday Programs", WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER,
                              10, 10, 700, 120, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(text, NULLHANDLE);
  const char font[] = "18.Helv.Bold";
  WinSetPresParam(text, PP_FONTNAMESIZE, sizeof font, const_cast<char *>(font));
  Settle();
  const pm::Pel paper = WindowPel(text, 0, 0);
  for (LONG phaseX : {0, 1}) {
    for (LONG phaseY : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "blocks from " << phaseX << "," << phaseY);
      int inked = 0, mixed = 0;
      for (LONG y = phaseY; y + 1 < 120; y += 2) {
        for (LONG x = phaseX; x + 1 < 700; x += 2) {
          const pm::Pel a = WindowPel(text, x, y), b = WindowPel(text, x + 1, y), c = WindowPel(text, x, y + 1),
                        d = WindowPel(text, x + 1, y + 1);
          if (a == paper && b == paper && c == paper && d == paper) continue;
          ++inked;
          mixed += !(a == b && b == c && c == d);
        }
      }
      EXPECT_GT(inked, 200);
      EXPECT_GT(mixed * 4, inked);
    }
  }
  WinDestroyWindow(text);
}

// The controls' edges and bevels, a pel wide at scale 1, are two pels wide
// here: counted along a row from a control's edge inwards, each run of one
// colour is twice its scale-1 length.
TEST_F(ScaleTwo, EdgesAndBevelsOfControlsAreTwiceAsWide) {
  const auto rgb = [](LONG sysColour) { return static_cast<pm::Pel>(WinQuerySysColor(HWND_DESKTOP, sysColour, 0)); };
  // The pel at (x, y) of a window, from the top window's surface.
  const auto at = [](HWND hwnd, LONG x, LONG y) {
    HWND top = hwnd;
    while (pm::FindWindow(top)->parent != HWND_DESKTOP) top = pm::FindWindow(top)->parent;
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, top, &p, 1);
    return WindowPel(top, p.x, p.y);
  };
  // The colours of the pels from (x, y) on, a step at a time, as runs.
  const auto runs = [&](HWND hwnd, LONG x, LONG y, LONG dx, LONG dy, int count) {
    std::vector<std::pair<pm::Pel, int>> out;
    for (int i = 0; i < count; ++i) {
      const pm::Pel p = at(hwnd, x + i * dx, y + i * dy);
      if (out.empty() || out.back().first != p) out.push_back({p, 0});
      ++out.back().second;
    }
    return out;
  };
  using Runs = std::vector<std::pair<pm::Pel, int>>;

  HWND button = WinCreateWindow(HWND_DESKTOP, WC_BUTTON, "OK", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 160,
                                60, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  HWND plain = WinCreateWindow(HWND_DESKTOP, WC_BUTTON, "No", WS_VISIBLE | BS_PUSHBUTTON, 10, 100, 160, 60,
                               NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_SIZEBORDER;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Frame", 0, 0, 0, nullptr);
  ASSERT_NE(frame, NULLHANDLE);
  WinSetWindowPos(frame, HWND_TOP, 300, 300, 600, 400, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  HWND list = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, nullptr, WS_VISIBLE, 10, 200, 200, 200, NULLHANDLE, HWND_TOP, 3,
                              nullptr, nullptr);
  for (int i = 0; i < 40; ++i) WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("item"));
  Settle();

  const pm::Pel border = rgb(SYSCLR_BUTTONDEFAULT), light = rgb(SYSCLR_BUTTONLIGHT), dark = rgb(SYSCLR_BUTTONDARK),
                face = rgb(SYSCLR_BUTTONMIDDLE);
  // The default button: its outline of two border widths, then the bevel of two; the other's outline of one.
  EXPECT_EQ(runs(button, 0, 30, 1, 0, 9), (Runs{{border, 4}, {light, 4}, {face, 1}}));
  EXPECT_EQ(runs(button, 159, 30, -1, 0, 9), (Runs{{border, 4}, {dark, 4}, {face, 1}}));
  EXPECT_EQ(runs(plain, 0, 30, 1, 0, 7), (Runs{{border, 2}, {light, 4}, {face, 1}}));

  // The system menu button and the minimise button: a raised edge of a border width.
  HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU), minmax = WinWindowFromID(frame, FID_MINMAX);
  ASSERT_NE(sysmenu, NULLHANDLE);
  ASSERT_NE(minmax, NULLHANDLE);
  for (HWND hwnd : {sysmenu, minmax}) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    EXPECT_EQ(runs(hwnd, 0, swp.cy / 2 + swp.cy / 4, 1, 0, 3), (Runs{{light, 2}, {face, 1}})) << hwnd;
    EXPECT_EQ(runs(hwnd, swp.cx / 2 + swp.cx / 3, 0, 0, 1, 3), (Runs{{dark, 2}, {face, 1}})) << hwnd;
  }

  // The system menu, shown: a frame of a border width, the items two border widths in.
  MENUITEM item{};
  ASSERT_TRUE(WinSendMsg(sysmenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item)));
  HWND pulldown = item.hwndSubMenu;
  SIZEL size{};
  const std::vector<RECTL> items = pm::PulldownLayout(pulldown, *pm::MenuDataOf(pulldown), &size);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().xLeft, 2);
  EXPECT_EQ(items.front().yTop, size.cy - 2);
  WinSetWindowPos(pulldown, HWND_TOP, 50, 500, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  Settle();
  EXPECT_EQ(runs(pulldown, 0, size.cy - 20, 1, 0, 3), (Runs{{rgb(SYSCLR_WINDOWFRAME), 2}, {rgb(SYSCLR_MENU), 1}}));
  WinShowWindow(pulldown, FALSE);

  // The list box's scroll arrow: its light edge of a border width, inside the list's border.
  const LONG scroll = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  EXPECT_EQ(runs(list, 200 - 2 - scroll, 200 - 2 - scroll / 2, 1, 0, 3), (Runs{{light, 2}, {face, 1}}));

  WinDestroyWindow(list);
  WinDestroyWindow(frame);
  WinDestroyWindow(plain);
  WinDestroyWindow(button);
}

// A page's entry: the icon's frame of black, white and dark grey lines, each
// a border wide, around an icon of the larger size.
TEST_F(ScaleTwo, AnEntrysBevelGrowsWithItsIcon) {
  const LONG savedHeight = IconHeight;
  const HPOINTER savedIcon = DefaultIcon;
  IconHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  DefaultIcon = WinLoadPointer(HWND_DESKTOP, 0, 1006);
  ASSERT_NE(DefaultIcon, NULLHANDLE);
  pm::Surface surface(400, IconHeight + 20, 0x123456);
  HPS hps = pm::CreateSurfacePS(&surface, {0, 0}, {});
  char desc[] = "Editor";
  ITEM_TYPE entry{};
  entry.desc = desc;
  OWNERITEM oi{};
  oi.hps = hps;
  oi.rclItem = {0, 0, 400, IconHeight + 20};
  oi.hItem = reinterpret_cast<std::uintptr_t>(&entry);
  DrawItem(&oi);
  const auto rgb = [&](LONG index) { return static_cast<pm::Pel>(GpiQueryRGBColor(hps, 0, index)); };
  const pm::Pel pale = rgb(CLR_PALEGRAY), black = rgb(CLR_BLACK), white = rgb(CLR_WHITE), grey = rgb(CLR_DARKGRAY);
  // Across the left side at mid height, and up the bottom side, from the entry's edge.
  std::vector<pm::Pel> across, up;
  for (LONG x = 0; x < 14; ++x) across.push_back(surface.At(x, IconHeight / 2));
  for (LONG y = 0; y < 8; ++y) up.push_back(surface.At(IconHeight / 2, y));
  EXPECT_EQ(across, (std::vector<pm::Pel>{pale, pale, pale, pale, pale, pale, pale, pale, black, black, white, white,
                                          grey, grey}));
  EXPECT_EQ(up, (std::vector<pm::Pel>{pale, pale, pale, pale, black, black, grey, grey}));
  GpiDestroyPS(hps);
  IconHeight = savedHeight;
  DefaultIcon = savedIcon;
}

}  // namespace
