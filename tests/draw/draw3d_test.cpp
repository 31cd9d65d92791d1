// The bevelled frame of the start-up dialog's progress area and of selected entries.
#include "draw/draw3d.h"
#include "support/pel_canvas.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using kliv::test::PelCanvas;

constexpr pm::Pel kUntouched = 0x123456;

void FillPolygon(HPS hps, LONG colour, std::vector<POINTL> pts) {
  GpiSetColor(hps, colour);
  GpiBeginArea(hps, 0);
  GpiMove(hps, &pts[0]);
  GpiPolyLine(hps, static_cast<LONG>(pts.size() - 1), pts.data() + 1);
  GpiEndArea(hps);
}

// The example frame: raised, one pel deep, R = (10, 10)-(110, 30), and the
// same call sunken with the colours exchanged.
TEST(Draw3DFrame, ExampleFrameIsTheTwoPolygonsInBothColours) {
  for (BOOL fIn : {FALSE, TRUE}) {
    SCOPED_TRACE(fIn);
    LONG tl = fIn ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
    LONG br = fIn ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;

    PelCanvas drawn(120, 40, kUntouched);
    RECTL r{10, 10, 110, 30};
    Draw3DFrame(drawn.hps(), &r, fIn, 1);
    EXPECT_EQ(r.xLeft, 10);
    EXPECT_EQ(r.yTop, 30);

    PelCanvas want(120, 40, kUntouched);
    FillPolygon(want.hps(), tl, {{10, 30}, {110, 30}, {109, 29}, {11, 29}, {11, 11}, {10, 10}});
    FillPolygon(want.hps(), br, {{10, 10}, {11, 11}, {109, 11}, {109, 29}, {110, 30}, {110, 10}});
    for (LONG y = 0; y < 40; ++y)
      for (LONG x = 0; x < 120; ++x) ASSERT_EQ(drawn.At(x, y), want.At(x, y)) << x << "," << y;

    // What that means pel by pel: the boundaries belong to the areas, the
    // bottom-right bevel wins on the diagonals, the inside stays as it was.
    pm::Pel light = 0xFFFFFF, dark = 0x808080;
    pm::Pel tlPel = fIn ? dark : light, brPel = fIn ? light : dark;
    auto expected = [&](LONG x, LONG y) -> pm::Pel {
      if (x < 10 || x > 110 || y < 10 || y > 30) return kUntouched;
      if (x >= 12 && x <= 108 && y >= 12 && y <= 28) return kUntouched;
      if (y == 30) return x == 110 ? brPel : tlPel;
      if (y == 29) return x >= 109 ? brPel : tlPel;
      if (y == 10) return brPel;
      if (y == 11) return x == 10 ? tlPel : brPel;
      return x <= 11 ? tlPel : brPel;
    };
    for (LONG y = 0; y < 40; ++y)
      for (LONG x = 0; x < 120; ++x) ASSERT_EQ(drawn.At(x, y), expected(x, y)) << x << "," << y;
  }
}

TEST(Draw3DFrame, LeavesThePresentationSpaceAsItWas) {
  PelCanvas c(20, 20, kUntouched);
  HPS hps = c.hps();
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
  GpiSetColor(hps, CLR_RED);
  GpiSetBackColor(hps, CLR_YELLOW);
  GpiSetMix(hps, FM_OVERPAINT);
  POINTL start{3, 17};
  GpiMove(hps, &start);
  RECTL r{2, 2, 18, 14};
  Draw3DFrame(hps, &r, TRUE, 3);

  EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
  EXPECT_EQ(GpiQueryBackColor(hps), CLR_YELLOW);
  EXPECT_EQ(GpiQueryMix(hps), FM_OVERPAINT);
  POINTL pos{};
  GpiQueryCurrentPosition(hps, &pos);
  EXPECT_EQ(pos.x, 3);
  EXPECT_EQ(pos.y, 17);
  // No saved state is left behind and no area is left open.
  EXPECT_EQ(GpiSavePS(hps), 1);
  GpiRestorePS(hps, -1);
  EXPECT_TRUE(GpiBeginArea(hps, 0));
  GpiEndArea(hps);
  // A deeper bevel: three pels of light along the bottom, the inside untouched.
  EXPECT_EQ(c.At(10, 2), 0xFFFFFFu);
  EXPECT_EQ(c.At(10, 4), 0xFFFFFFu);
  EXPECT_EQ(c.At(10, 6), kUntouched);
  EXPECT_EQ(c.At(2, 8), 0x808080u);
}

}  // namespace
