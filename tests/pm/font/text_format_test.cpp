#include "gpi/text_format.h"

#include <pm/font.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm {
namespace {

// The colour a canvas starts with. Ink takes any other colour as drawn, so text in white would go
// unseen.
constexpr Pel kWhite = 0xFFFFFF;
constexpr Pel kBlue = 0x0000AA;
constexpr Pel kGray = 0xCCCCCC;

// Code page 850 has one byte per character, so the byte counts expected below can be read straight
// off the strings.
std::vector<DecodedChar> Latin(std::string_view text) { return DecodeText(text, 850, "IBM850"); }

// The target points at the surface in the same object. A copied Canvas would go on drawing on the
// surface of the one it was copied from.
struct Canvas {
  Surface surface;
  TextTarget target;
  explicit Canvas(LONG cx = 200, LONG cy = 40) : surface(cx, cy, kWhite) { target.surface = &surface; }

  // Returns the number of bytes the formatter dealt with. The rectangle is a copy, so the caller's
  // stays as it was; Extent is the way to get the text box.
  LONG Draw(std::string_view text, RECTL rect, ULONG flags, const FontState &font, TextColours colours = {kBlue, kGray}) {
    std::vector<DecodedChar> chars = Latin(text);
    return FormatText(&target, font, chars, static_cast<std::uint32_t>(text.size()), rect, colours, flags);
  }
  // The box of every pel that is not white, or an empty box.
  RECTL Ink() const {
    // Starts inside out so that the first inked pel sets all four edges. One pel at (5, 7) gives
    // {5, 7, 6, 8}; with no ink xRight stays 0.
    RECTL box{surface.Width(), surface.Height(), 0, 0};
    for (LONG y = 0; y < surface.Height(); ++y) {
      for (LONG x = 0; x < surface.Width(); ++x) {
        if (surface.At(x, y) == kWhite) continue;
        box = {std::min(box.xLeft, x), std::min(box.yBottom, y), std::max(box.xRight, x + 1), std::max(box.yTop, y + 1)};
      }
    }
    return box;
  }
  // Loops over this canvas's size, so both canvases must be equally large.
  bool SameAs(const Canvas &other) const {
    for (LONG y = 0; y < surface.Height(); ++y) {
      for (LONG x = 0; x < surface.Width(); ++x) {
        if (surface.At(x, y) != other.surface.At(x, y)) return false;
      }
    }
    return true;
  }
};

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After a
// failed selection the test goes on with whatever state is left.
FontState FontNamed(const char *name) {
  FontState state;
  EXPECT_TRUE(SelectFontByName(state, name));
  return state;
}

// With DT_QUERYEXTENT the formatter overwrites the rectangle it is given with the text box; the
// copy made for the parameter is what comes back.
RECTL Extent(std::string_view text, RECTL rect, ULONG flags, const FontState &font) {
  std::vector<DecodedChar> chars = Latin(text);
  FormatText(nullptr, font, chars, static_cast<std::uint32_t>(text.size()), rect, {}, flags | DT_QUERYEXTENT);
  return rect;
}

TEST(TextFormat, ConcatenationPointIsWhereDrawingContinues) {
  for (const char *name : {"8.Helv", "10.Tms Rmn.Italic", "12.Courier.Bold", "18.Helv.Bold"}) {
    SCOPED_TRACE(name);
    FontState font = FontNamed(name);
    // The splits fall where a layout could let neighbours affect each other. Kerning between W and
    // A, for instance, would move the rest of the whole word but not of the pieces.
    for (auto [first, second] : {std::pair{"Infor", "mation"}, {"W", "AVE"}, {"a b", " c"}, {"fi", "ll"}}) {
      Canvas whole, pieces;
      const POINTL pen{3, 12};
      DrawTextRun(whole.target, LayOutText(font.Current(), Latin(std::string(first) + second)), pen, kBlue, nullptr);
      TextRun head = LayOutText(font.Current(), Latin(first));
      DrawTextRun(pieces.target, head, pen, kBlue, nullptr);
      // Only the first run's advance in whole pels is carried over. A fraction kept from one
      // character to the next in the whole text would show as shifted pels.
      DrawTextRun(pieces.target, LayOutText(font.Current(), Latin(second)), POINTL{pen.x + head.advance, pen.y}, kBlue,
                  nullptr);
      EXPECT_TRUE(whole.SameAs(pieces)) << first << "|" << second;
      EXPECT_EQ(head.advance, AdvanceOfText(font.Current(), Latin(first)));
    }
  }
}

TEST(TextFormat, AlignmentPlacesTheTextBox) {
  FontState font = FontNamed("8.Helv");
  const FontMetricsData &m = font.Metrics();
  // The rectangle is 141 pels wide and 55 high, both odd, so the rounding of centred text matters.
  // A text 50 wide starts at 10 + (91 >> 1) = 55, and a box 16 high at 5 + (39 >> 1) = 24.
  const RECTL rect{10, 5, 151, 60};
  const LONG width = AdvanceOfText(font.Current(), Latin("Notebook"));
  struct Case {
    ULONG flags;
    LONG left;
    LONG bottom;
  };
  // The box is as high as the font's line, whatever characters the text has. External leading
  // moves the box down from the top edge without making it higher.
  const LONG height = m.MaxBaselineExt();
  const Case cases[] = {
      {DT_LEFT | DT_TOP, 10, 60 - height},
      {DT_RIGHT | DT_TOP, 151 - width, 60 - height},
      {DT_CENTER | DT_BOTTOM, 10 + ((141 - width) >> 1), 5},
      {DT_CENTER | DT_VCENTER, 10 + ((141 - width) >> 1), 5 + ((55 - height) >> 1)},
      {DT_LEFT | DT_TOP | DT_EXTERNALLEADING, 10, 60 - height - m.externalLeading},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flags);
    RECTL box = Extent("Notebook", rect, c.flags, font);
    EXPECT_EQ(box.xLeft, c.left);
    EXPECT_EQ(box.xRight, c.left + width);
    EXPECT_EQ(box.yBottom, c.bottom);
    EXPECT_EQ(box.yTop, c.bottom + height);
  }
}

TEST(TextFormat, DrawingStaysInTheExtentAndTheRectangle) {
  FontState font = FontNamed("10.Helv");
  const RECTL rect{20, 4, 180, 36};
  for (ULONG flags : {DT_LEFT | DT_TOP, DT_CENTER | DT_VCENTER, DT_RIGHT | DT_BOTTOM}) {
    SCOPED_TRACE(flags);
    Canvas canvas;
    EXPECT_EQ(canvas.Draw("Hello, World", rect, flags, font), 12);
    RECTL ink = canvas.Ink();
    RECTL box = Extent("Hello, World", rect, flags, font);
    EXPECT_GE(ink.xLeft, box.xLeft);
    // One pel of overhang is allowed on the right; the other three edges are strict.
    EXPECT_LE(ink.xRight, box.xRight + 1);
    EXPECT_GE(ink.yBottom, box.yBottom);
    EXPECT_LE(ink.yTop, box.yTop);
    // Keeps the test from passing on a few stray pels or an empty canvas, for which the ink width
    // would be negative.
    EXPECT_GT(ink.xRight - ink.xLeft, (box.xRight - box.xLeft) * 3 / 4);
  }
  // Text wider than its rectangle is cut at the rectangle's edges (the
  // underline, which runs the whole advance, shows where).
  Canvas narrow;
  // Centring text that is too wide makes it stick out on both sides, so this one call tests both
  // cuts.
  narrow.Draw("A rather long text", RECTL{30, 0, 60, 40}, DT_CENTER | DT_VCENTER | DT_UNDERSCORE, font);
  RECTL ink = narrow.Ink();
  EXPECT_EQ(ink.xLeft, 30);
  EXPECT_EQ(ink.xRight, 60);
}

// With DT_ELLIPSIS a line too wide for its rectangle starts at the left edge,
// whatever its alignment, and ends after its last whole character that
// leaves room for "…" (blanks before the cut dropped); a line that fits is
// drawn as without the flag. Double-byte text is cut between characters.
TEST(TextFormat, ALineTooWideKeepsItsBeginningAndEndsInAnEllipsis) {
  FontState font = FontNamed("10.Helv");
  const std::string kana = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6";  // four double-byte characters in code page 932
  auto decode = [](std::string_view text, bool dbcs) { return dbcs ? DecodeText(text, 932, "IBM-943") : Latin(text); };
  auto width = [&](std::string_view text, bool dbcs) { return AdvanceOfText(font.Current(), decode(text, dbcs)); };
  const DecodedChar mark{0x2026, 0, 0};
  const LONG dots = AdvanceOfText(font.Current(), std::span<const DecodedChar>(&mark, 1));
  ASSERT_GT(dots, 0);
  const std::string text = "A rather long text";
  struct Case {
    std::string text;
    bool dbcs;
    LONG width;
    std::string shown;  // before the ellipsis; the whole text when it fits
    bool cut;
  };
  const Case cases[] = {
      {text, false, width(text, false), text, false},
      {text, false, width("A rather", false) + dots, "A rather", true},
      {text, false, width("A rather ", false) + dots, "A rather", true},
      {text, false, width("A rather", false) + dots - 1, "A rathe", true},
      {text, false, dots, "", true},
      {text, false, 0, "", true},
      {kana, true, width(kana.substr(0, 4), true) + dots + 1, kana.substr(0, 4), true},
  };
  for (const Case &c : cases) {
    for (ULONG align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(c.text) << " in " << c.width << ", align " << align);
      const RECTL rect{10, 0, 10 + c.width, 40};
      std::vector<DecodedChar> chars = decode(c.text, c.dbcs);
      Canvas got(200, 40), want(200, 40);
      RECTL gotRect = rect, wantRect = rect;
      FormatText(&got.target, font, chars, static_cast<std::uint32_t>(c.text.size()), gotRect, {kBlue, kGray},
                 align | DT_VCENTER | DT_ELLIPSIS);
      std::vector<DecodedChar> expected = decode(c.shown, c.dbcs);
      if (c.cut) expected.push_back(mark);
      FormatText(&want.target, font, expected, static_cast<std::uint32_t>(c.shown.size()), wantRect, {kBlue, kGray},
                 (c.cut ? DT_LEFT : align) | DT_VCENTER);
      EXPECT_TRUE(got.SameAs(want));
      EXPECT_LE(got.Ink().xRight, rect.xRight + 1);
    }
  }
}

// A line taller than its rectangle, centred, sits on the rectangle's bottom:
// its descenders stay inside.
TEST(TextFormat, ALineTallerThanItsRectangleKeepsItsDescent) {
  FontState font = FontNamed("18.Helv.Bold");
  const LONG height = font.Metrics().MaxBaselineExt();
  for (LONG room : {height - 1, height - 6}) {
    SCOPED_TRACE(room);
    RECTL box = Extent("gyp", RECTL{0, 10, 100, 10 + room}, DT_CENTER | DT_VCENTER, font);
    EXPECT_EQ(box.yBottom, 10);
    Canvas canvas(100, 60);
    canvas.Draw("gyp", RECTL{0, 10, 100, 10 + room}, DT_CENTER | DT_VCENTER, font);
    Canvas free(100, 60);
    free.Draw("gyp", RECTL{0, 10, 100, 10 + height}, DT_CENTER | DT_VCENTER, font);
    EXPECT_EQ(canvas.Ink().yBottom, free.Ink().yBottom);
  }
}

TEST(TextFormat, RectanglesAtTheEndsOfTheRangeAreSafe) {
  FontState font = FontNamed("10.Helv");
  // The first is 4294967295 pels wide, more than a signed 32-bit value holds, the second is inside
  // out, and in the third adding the text's width to the left edge would overflow.
  const RECTL extremes[] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                            {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
                            {INT32_MAX - 5, 0, INT32_MAX, 40}};
  for (const RECTL &rect : extremes) {
    for (ULONG flags : {DT_CENTER | DT_VCENTER, DT_RIGHT | DT_BOTTOM | DT_ERASERECT, DT_LEFT | DT_WORDBREAK | DT_UNDERSCORE}) {
      Canvas canvas(20, 20);
      // The count is of bytes dealt with, not of pels that became visible, so it is positive even
      // when the text lies far outside the surface.
      EXPECT_GT(canvas.Draw("Far away", rect, flags, font), 0);
      RECTL box = Extent("Far away", rect, flags, font);
      EXPECT_LE(box.xLeft, box.xRight);
    }
  }
}

TEST(TextFormat, EraseFillsTheRectangleWithTheBackground) {
  FontState font = FontNamed("8.Helv");
  Canvas canvas(40, 30);
  const RECTL rect{5, 6, 35, 26};
  canvas.Draw("", rect, DT_ERASERECT, font);
  for (LONG y = 0; y < 30; ++y) {
    for (LONG x = 0; x < 40; ++x) {
      bool inside = x >= 5 && x < 35 && y >= 6 && y < 26;
      // A fatal assertion stops at the first wrong pel; otherwise a failure could report up to
      // 1200 of them.
      ASSERT_EQ(canvas.surface.At(x, y), inside ? kGray : kWhite) << x << "," << y;
    }
  }
  // Without the flag the background stays untouched between the glyphs.
  Canvas plain(40, 30);
  plain.Draw("ii", rect, DT_LEFT | DT_VCENTER, font);
  EXPECT_EQ(plain.surface.At(5, 6), kWhite);
  EXPECT_EQ(plain.surface.At(34, 25), kWhite);
}

TEST(TextFormat, ClipRectanglesAndOriginAreHonoured) {
  FontState font = FontNamed("12.Helv.Bold");
  Canvas reference(120, 40);
  reference.Draw("Clip me", RECTL{0, 0, 120, 40}, DT_CENTER | DT_VCENTER, font);

  // The same text through an origin of (7, 3) lands 7 pels right and 3 up.
  Canvas moved(120, 40);
  moved.target.origin = {7, 3};
  moved.Draw("Clip me", RECTL{0, 0, 120, 40}, DT_CENTER | DT_VCENTER, font);
  for (LONG y = 0; y < 40; ++y) {
    for (LONG x = 0; x < 120; ++x) {
      // Pel (10, 5) is compared with (3, 2) of the reference. Left of 7 or below 3 there is no
      // such pel, and the canvas must still be white.
      Pel expected = (x >= 7 && y >= 3) ? reference.surface.At(x - 7, y - 3) : kWhite;
      ASSERT_EQ(moved.surface.At(x, y), expected) << x << "," << y;
    }
  }

  // Two clip rectangles: only pels inside them change, and those are as unclipped.
  const RECTL clips[] = {{0, 0, 50, 40}, {70, 20, 120, 40}};
  Canvas clipped(120, 40);
  clipped.target.clip = clips;
  clipped.Draw("Clip me", RECTL{0, 0, 120, 40}, DT_CENTER | DT_VCENTER, font);
  for (LONG y = 0; y < 40; ++y) {
    for (LONG x = 0; x < 120; ++x) {
      // The upper limits 120 and 40 are left out because the canvas ends there. The gap from 50 to
      // 70 and the part below 20 on the right must stay white.
      bool visible = (x < 50) || (x >= 70 && y >= 20);
      ASSERT_EQ(clipped.surface.At(x, y), visible ? reference.surface.At(x, y) : kWhite) << x << "," << y;
    }
  }
  Canvas hidden(120, 40);
  // An empty clip list means no clipping, as for the reference canvas, so hiding everything needs
  // this flag. It must stop the erase too.
  hidden.target.clipAll = true;
  hidden.Draw("Clip me", RECTL{0, 0, 120, 40}, DT_CENTER | DT_VCENTER | DT_ERASERECT, font);
  EXPECT_EQ(hidden.Ink().xRight, 0);
}

TEST(TextFormat, WordBreakDrawsTheWordsThatFitAndCountsTheirBytes) {
  FontState font = FontNamed("8.Helv");
  auto width = [&](std::string_view s) { return AdvanceOfText(font.Current(), Latin(s)); };
  struct Case {
    std::string text;
    LONG width;
    LONG drawn;
  };
  // The count takes in the blanks or line end after the last word drawn. At the width of "alpha
  // beta" that is 10 bytes and a space, 11; one pel less leaves "alpha " with 6. All three spaces
  // after "alpha" are consumed, giving 8, and CR LF counts as two. Even at width 0 one character
  // is taken, so that a caller's loop moves on.
  const Case cases[] = {
      {"alpha beta gamma", width("alpha beta"), 11},
      {"alpha beta gamma", width("alpha beta") - 1, 6},
      {"alpha  beta", width("alpha beta") + 50, 11},
      {"alpha   beta", width("alpha"), 8},
      {"  alpha beta", width("  alpha"), 8},
      {"alpha\r\nbeta", 500, 7},
      {"alpha\nbeta", 500, 6},
      {"\nbeta", 500, 1},
      // A first word wider than the line is cut after the characters that fit.
      {"incomprehensibilities", width("incompre"), 8},
      {"incomprehensibilities", 0, 1},
      {"", 100, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.text) << " in " << c.width);
    Canvas canvas(600, 40);
    EXPECT_EQ(canvas.Draw(c.text, RECTL{0, 0, c.width, 40}, DT_LEFT | DT_TOP | DT_WORDBREAK, font), c.drawn);
  }
}

TEST(TextFormat, WordBreakLoopsOverAnyTextToItsEnd) {
  FontState font = FontNamed("10.Helv");
  const std::string text = "The quick brown fox jumps over the lazy dog; supercalifragilistic words   and\nlines.";
  for (LONG width : {0, 1, 7, 30, 80, 1000}) {
    SCOPED_TRACE(width);
    std::size_t at = 0;
    int lines = 0;
    while (at < text.size()) {
      Canvas canvas;
      LONG drawn = canvas.Draw(std::string_view(text).substr(at), RECTL{0, 0, width, 40}, DT_WORDBREAK, font);
      // A count of 0 would leave the loop at the same place for ever.
      ASSERT_GT(drawn, 0);
      at += static_cast<std::size_t>(drawn);
      // The text has 84 bytes, so even one byte a line stays well below this limit.
      ASSERT_LT(++lines, 200);
    }
    EXPECT_EQ(at, text.size());
  }
}

TEST(TextFormat, MnemonicUnderlinesTheMarkedCharacterOnly) {
  FontState font = FontNamed("10.Helv");
  const FontMetricsData &m = font.Metrics();
  const RECTL rect{4, 0, 200, 40};
  Canvas marked, plain;
  // The tilde counts as a byte consumed although it is not drawn: 5 bytes for four visible
  // characters.
  EXPECT_EQ(marked.Draw("E~xit", rect, DT_LEFT | DT_VCENTER | DT_MNEMONIC, font), 5);
  plain.Draw("Exit", rect, DT_LEFT | DT_VCENTER, font);
  // The baseline lies the descender above the bottom of the centred box. With a line height of 16
  // and a descender of 3 it is 12 + 3 = 15, and an underline position of 1 puts the line in row
  // 14.
  LONG baseline = rect.yBottom + ((40 - m.MaxBaselineExt()) >> 1) + m.descender;
  LONG row = baseline - m.underlinePosition;
  LONG xStart = 4 + AdvanceOfText(font.Current(), Latin("E"));
  LONG xEnd = 4 + AdvanceOfText(font.Current(), Latin("Ex"));
  for (LONG x = 0; x < 200; ++x) {
    bool under = x >= xStart && x < xEnd;
    if (under) {
      EXPECT_EQ(marked.surface.At(x, row), kBlue) << x;
    } else {
      EXPECT_EQ(marked.surface.At(x, row), plain.surface.At(x, row)) << x;
    }
  }
  // Glyph pels above the underline are those of the text without the tilde.
  for (LONG y = baseline; y < 40; ++y) {
    for (LONG x = 0; x < 200; ++x) ASSERT_EQ(marked.surface.At(x, y), plain.surface.At(x, y));
  }
  // Without the flag the tilde is an ordinary character; "~~" shows one tilde.
  Canvas literal, doubled, single;
  literal.Draw("E~xit", rect, DT_LEFT | DT_VCENTER, font);
  EXPECT_FALSE(literal.SameAs(plain));
  doubled.Draw("a~~b", rect, DT_LEFT | DT_VCENTER | DT_MNEMONIC, font);
  single.Draw("a~b", rect, DT_LEFT | DT_VCENTER, font);
  EXPECT_TRUE(doubled.SameAs(single));
}

}  // namespace
}  // namespace pm
