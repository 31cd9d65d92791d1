// Attributes of presentation spaces: colours, the colour table, mixes, saving and restoring.
#include "gpi/font_select.h"
#include "gpi/ps.h"
#include "support/pel_canvas.h"

#include <pm/gpi.h>

#include <gtest/gtest.h>

namespace {

using kliv::test::PelCanvas;

// Sets attributes of presentation spaces and reads them back: colours by index, by special name
// and by RGB value, mixes, position and font. Most of this needs no device context, so the space
// made here has none, and the one check that draws uses a canvas instead. How a colour number is
// understood depends on the space's colour table, which later calls extend, reset or switch to RGB
// mode. GpiSavePS stacks the attributes together with that table, and GpiRestorePS goes back to a
// chosen depth and drops the states from there up.
HPS NewPS() { return GpiCreatePS(0, NULLHANDLE, nullptr, PU_PELS); }

TEST(Colours, IndexesSpecialValuesAndSystemColours) {
  HPS hps = NewPS();
  struct Case {
    LONG colour;
    LONG rgb;
  };
  const Case cases[] = {
      {CLR_BLACK, 0x000000},     {CLR_WHITE, 0xFFFFFF},     {CLR_DEFAULT, 0x000000},
      {CLR_NEUTRAL, 0x000000},   {CLR_BACKGROUND, 0xFFFFFF}, {CLR_BLUE, 0x0000FF},
      {CLR_RED, 0xFF0000},       {CLR_PINK, 0xFF00FF},      {CLR_DARKGRAY, 0x808080},
      {CLR_PALEGRAY, 0xCCCCCC},  {CLR_DARKBLUE, 0x000080},  {SYSCLR_BUTTONLIGHT, 0xFFFFFF},
      {SYSCLR_BUTTONDARK, 0x808080}, {SYSCLR_DIALOGBACKGROUND, 0xCCCCCC}, {SYSCLR_ACTIVETITLE, 0x000080},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(GpiQueryRGBColor(hps, 0, c.colour), c.rgb);
    EXPECT_TRUE(GpiSetColor(hps, c.colour));
    // The query returns the number that was set, not the RGB value it stands for.
    EXPECT_EQ(GpiQueryColor(hps), c.colour);
  }
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0xFFFFFF);
  // One step beyond either end of the system colour range is an error.
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPHILITE + 1, 0), CLR_ERROR);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_SHADOWHILITEBGND - 1, 0), CLR_ERROR);
  // Outside the table the colour is refused and stays as it was.
  GpiSetColor(hps, CLR_RED);
  // The default table ends at index 15, and -6 lies below the negative special values.
  EXPECT_FALSE(GpiSetColor(hps, 16));
  EXPECT_FALSE(GpiSetColor(hps, -6));
  EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
  // CLR_DEFAULT as a background is the background colour.
  PelCanvas canvas(2, 1);
  // Switches the canvas to index mode. As a drawing colour CLR_DEFAULT was black in the cases
  // above; as the fill here it must give white.
  GpiCreateLogColorTable(canvas.hps(), LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
  RECTL r{0, 0, 1, 1};
  WinFillRect(canvas.hps(), &r, CLR_DEFAULT);
  EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFu);
  GpiDestroyPS(hps);
}

TEST(Colours, LogicalColourTablesAndRgbMode) {
  HPS hps = NewPS();
  LONG pairs[] = {1, 0x123456, 20, 0x00FF00};
  // The count is in LONGs, not pairs: 4 means two index and colour pairs. Without LCOL_RESET the
  // other entries stay, so index 2 is still red.
  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_INDRGB, 0, 4, pairs));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 1), 0x123456);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 20), 0x00FF00);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 2), 0xFF0000);
  LONG consecutive[] = {0x010101, 0x020202};
  // Values go to successive indexes from 30, so 31 gets the second one.
  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_CONSECRGB, 30, 2, consecutive));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 31), 0x020202);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 20), 0x00FF00);
  // The reset drops index 20 and gives index 1 its default blue again before the new entry is
  // added.
  ASSERT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_CONSECRGB, 30, 1, consecutive));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 20), CLR_ERROR);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 1), 0x0000FF);

  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
  EXPECT_TRUE(GpiSetColor(hps, 0xABCDEF));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 0xABCDEF), 0xABCDEF);
  // The special names still work in RGB mode and are not taken for RGB values.
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, CLR_WHITE), 0xFFFFFF);
  EXPECT_FALSE(GpiSetColor(hps, 0x1000000));

  LONG bad[] = {-1, 0};
  EXPECT_FALSE(GpiCreateLogColorTable(hps, 0, LCOLF_INDRGB, 0, 2, bad));
  // Three values leave an index without its colour.
  EXPECT_FALSE(GpiCreateLogColorTable(hps, 0, LCOLF_INDRGB, 0, 3, pairs));
  EXPECT_FALSE(GpiCreateLogColorTable(hps, 0, 9, 0, 0, nullptr));
  EXPECT_FALSE(GpiCreateLogColorTable(hps, 0, LCOLF_CONSECRGB, 0, 2, nullptr));
  GpiDestroyPS(hps);
}

TEST(SaveRestore, EveryAttributeComesBack) {
  HPS hps = NewPS();
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  GpiSetColor(hps, CLR_RED);
  GpiSetBackColor(hps, CLR_PALEGRAY);
  GpiSetMix(hps, FM_XOR);
  GpiSetBackMix(hps, BM_OVERPAINT);
  POINTL p{3, 4};
  GpiMove(hps, &p);
  LONG pair[] = {5, 0x111111};
  GpiCreateLogColorTable(hps, 0, LCOLF_INDRGB, 0, 2, pair);
  ASSERT_TRUE(pm::SelectFontByName(ps->attrs.font, "12.Courier"));
  // Taken by value, so the later font change cannot alter what is compared.
  pm::FontRequest font = ps->attrs.font.Request();

  EXPECT_EQ(GpiSavePS(hps), 1);
  // Every attribute set above now gets a different value, so one that is left out of the saved
  // state shows up after the restore.
  GpiSetColor(hps, CLR_BLUE);
  GpiSetBackColor(hps, CLR_WHITE);
  GpiSetMix(hps, FM_OVERPAINT);
  GpiSetBackMix(hps, BM_LEAVEALONE);
  POINTL q{9, 9};
  GpiMove(hps, &q);
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  pm::SelectFontByName(ps->attrs.font, "8.Helv");
  EXPECT_EQ(GpiSavePS(hps), 2);
  // The top state holds the second set of values; -2 names the one below it.
  EXPECT_TRUE(GpiRestorePS(hps, -2));

  EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
  EXPECT_EQ(GpiQueryBackColor(hps), CLR_PALEGRAY);
  EXPECT_EQ(GpiQueryMix(hps), FM_XOR);
  EXPECT_EQ(GpiQueryBackMix(hps), BM_OVERPAINT);
  POINTL now{};
  GpiQueryCurrentPosition(hps, &now);
  EXPECT_EQ(now.x, 3);
  EXPECT_EQ(now.y, 4);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 5), 0x111111);
  EXPECT_EQ(ps->attrs.font.Request(), font);
  EXPECT_EQ(font.points, 12);
  // Both saved states are gone now.
  EXPECT_FALSE(GpiRestorePS(hps, -1));
  GpiDestroyPS(hps);
}

TEST(SaveRestore, StatesAreNamedByDepthOrFromTheTop) {
  HPS hps = NewPS();
  // Leaves red at depth 1, green at 2 and blue at 3.
  for (LONG colour : {CLR_RED, CLR_GREEN, CLR_BLUE}) {
    GpiSetColor(hps, colour);
    GpiSavePS(hps);
  }
  GpiSetColor(hps, CLR_PINK);
  EXPECT_FALSE(GpiRestorePS(hps, 0));
  EXPECT_FALSE(GpiRestorePS(hps, 4));
  EXPECT_FALSE(GpiRestorePS(hps, -4));
  // A refused restore changes nothing.
  EXPECT_EQ(GpiQueryColor(hps), CLR_PINK);
  // Going back to depth 2 removes states 2 and 3, so the next -1 finds red at depth 1, and after
  // that the stack is empty.
  EXPECT_TRUE(GpiRestorePS(hps, 2));
  EXPECT_EQ(GpiQueryColor(hps), CLR_GREEN);
  EXPECT_TRUE(GpiRestorePS(hps, -1));
  EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
  EXPECT_FALSE(GpiRestorePS(hps, -1));
  // Depths start at 1, so 0 can stand for failure.
  EXPECT_EQ(GpiSavePS(0x40000fff), 0);
  GpiDestroyPS(hps);
}

}  // namespace
