// The platform at twice its scale (this program runs with PM_SCALE=2): the
// desktop keeps its pels, while fonts are rendered at twice the resolution,
// system metrics and icons are twice their size, and dialog units follow the
// system font. Text is drawn at the screen's own pels, not enlarged pel by pel.
#include "core/window.h"
#include "core/window_table.h"
#include "gpi/font_engine.h"
#include "gpi/font_name.h"
#include "gpi/ps.h"
#include "gpi/surface.h"
#include "support/headless_desktop.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/static.h>
#include <pm/win.h>

#include <gtest/gtest.h>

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

// An icon whose largest member is made for the scale-1 size comes at twice that size.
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

}  // namespace
