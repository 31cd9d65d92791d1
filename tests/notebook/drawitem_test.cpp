// Owner-drawn page entries: the icon square, the bevel, the description box
// and the word split, checked at chosen pels against drawings made by hand.
#include "notebook/drawitem.h"

#include "content/globals.h"
#include "gpi/ps.h"
#include "gpi/surface.h"
#include "draw/draw3d.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/icon.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A list box row's worth of surface with an index-mode presentation space, as
// the list box hands its owner.
class Canvas {
 public:
  Canvas(LONG cx, LONG cy) : surface_(cx, cy, 0x123456) { hps_ = pm::CreateSurfacePS(&surface_, {0, 0}, {}); }
  ~Canvas() { GpiDestroyPS(hps_); }
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;
  HPS hps() const { return hps_; }
  pm::Pel At(LONG x, LONG y) const { return surface_.At(x, y); }
  pm::Pel Rgb(LONG index) const { return static_cast<pm::Pel>(GpiQueryRGBColor(hps_, 0, index)); }
  LONG Width() const { return surface_.Width(); }
  LONG Height() const { return surface_.Height(); }

 private:
  pm::Surface surface_;
  HPS hps_ = NULLHANDLE;
};

// The pels of colour c in r (right and top excluded).
int CountPels(const Canvas &c, RECTL r, pm::Pel colour) {
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) n += c.At(x, y) == colour;
  return n;
}

// Compares the pels of r (right and top excluded) of two canvases.
void ExpectSameArea(const Canvas &got, const Canvas &want, RECTL r) {
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) ASSERT_EQ(got.At(x, y), want.At(x, y)) << "at " << x << "," << y;
}

class DrawItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIconHeight_ = IconHeight;
    savedDefaultIcon_ = DefaultIcon;
    IconHeight = 40;
    DefaultIcon = WinLoadPointer(HWND_DESKTOP, 0, 1006);
    ownIcon_ = WinLoadPointer(HWND_DESKTOP, 0, 1007);
    ASSERT_NE(DefaultIcon, NULLHANDLE);
    ASSERT_NE(ownIcon_, NULLHANDLE);
  }
  void TearDown() override {
    IconHeight = savedIconHeight_;
    DefaultIcon = savedDefaultIcon_;
  }

  // Draws item in a row of width cx at height y0 of a canvas.
  OWNERITEM Draw(Canvas &c, ITEM_TYPE &item, BOOL selected, LONG cx, LONG y0 = 0) {
    OWNERITEM oi{};
    oi.hps = c.hps();
    oi.fsState = selected;
    oi.rclItem = {0, y0, cx, y0 + IconHeight + 10};
    oi.hItem = reinterpret_cast<std::uintptr_t>(&item);
    DrawItem(&oi);
    return oi;
  }

  // What the text area must look like: the pale box, the sunken frame of a
  // selected entry and the lines centred where they belong.
  void DrawExpectedText(Canvas &c, BOOL selected, LONG cx, LONG y0, const std::vector<std::string> &lines) {
    RECTL text{IconHeight + 10, y0, cx, y0 + IconHeight + 10};
    WinFillRect(c.hps(), &text, CLR_PALEGRAY);
    RECTL box{text.xLeft + 5, y0 + 5, cx - 5, text.yTop - 5};
    if (selected) {
      Draw3DFrame(c.hps(), &box, TRUE, 1);
    } else {
      box = {box.xLeft - 2, box.yBottom + 2, box.xRight - 2, box.yTop + 2};
    }
    if (lines.size() == 1) {
      WinDrawText(c.hps(), -1, const_cast<PCH>(lines[0].c_str()), &box, CLR_BLUE, CLR_PALEGRAY, DT_CENTER | DT_VCENTER);
      return;
    }
    LONG middle = (box.yTop + box.yBottom) >> 1;
    RECTL top{box.xLeft, middle, box.xRight, box.yTop - 2};
    RECTL bottom{box.xLeft, box.yBottom + 4, box.xRight, middle};
    WinDrawText(c.hps(), -1, const_cast<PCH>(lines[0].c_str()), &top, CLR_BLUE, CLR_PALEGRAY, DT_CENTER | DT_VCENTER);
    WinDrawText(c.hps(), -1, const_cast<PCH>(lines[1].c_str()), &bottom, CLR_BLUE, CLR_PALEGRAY,
                DT_CENTER | DT_VCENTER);
  }

  LONG Width(const char *s) {
    Canvas c(1, 1);
    return GetStringSize(c.hps(), s);
  }

  HPOINTER ownIcon_ = NULLHANDLE;
  LONG savedIconHeight_ = 0;
  HPOINTER savedDefaultIcon_ = NULLHANDLE;
};

// Selected and unselected entries: the square's colour, the bevel's three
// paths, the icon, the sunken frame or the moved text, and the rectangle
// handed back out of the list box.
TEST_F(DrawItemTest, SelectedAndUnselectedEntries) {
  char desc[] = "Editor";
  const LONG cx = 300, y0 = 7, IH = 40;
  for (BOOL selected : {TRUE, FALSE}) {
    SCOPED_TRACE(selected);
    ITEM_TYPE item{};
    item.desc = desc;
    item.hPtr = ownIcon_;
    Canvas got(cx, 70);
    OWNERITEM oi = Draw(got, item, selected, cx, y0);
    EXPECT_EQ(oi.rclItem.xLeft, 100000);
    EXPECT_EQ(oi.rclItem.xRight, 100000);
    EXPECT_EQ(oi.rclItem.yBottom, y0);

    pm::Pel square = got.Rgb(selected ? CLR_DARKGRAY : CLR_PALEGRAY);
    EXPECT_EQ(got.At(0, y0), square);
    EXPECT_EQ(got.At(IH + 9, y0 + IH + 9), square);
    EXPECT_EQ(got.At(1, y0 + 20), square);
    // Outside the entry nothing is touched.
    EXPECT_EQ(got.At(0, y0 - 1), 0x123456u);
    EXPECT_EQ(got.At(0, y0 + IH + 10), 0x123456u);

    pm::Pel black = got.Rgb(CLR_BLACK), white = got.Rgb(CLR_WHITE), dark = got.Rgb(CLR_DARKGRAY);
    EXPECT_EQ(got.At(4, y0 + 2), black);
    EXPECT_EQ(got.At(IH + 9, y0 + 2), black);
    EXPECT_EQ(got.At(IH + 9, y0 + IH + 7), black);
    EXPECT_EQ(got.At(4, y0 + 30), black);
    EXPECT_EQ(got.At(20, y0 + 4), white);
    EXPECT_EQ(got.At(IH + 7, y0 + 20), white);
    EXPECT_EQ(got.At(20, y0 + IH + 6), white);
    EXPECT_EQ(got.At(5, y0 + 20), white);
    EXPECT_EQ(got.At(20, y0 + 3), dark);
    EXPECT_EQ(got.At(IH + 8, y0 + 20), dark);
    EXPECT_EQ(got.At(20, y0 + IH + 5), dark);
    EXPECT_EQ(got.At(6, y0 + 20), dark);
    // The dark path is open: it stops at (6, Y+5) and does not go down to (5, Y+3).
    EXPECT_EQ(got.At(5, y0 + 3), dark);
    EXPECT_EQ(got.At(6, y0 + 4), white);

    // The icon, at (7, Y+5), exactly as the pointer draws it on the square.
    Canvas want(cx, 70);
    RECTL sq{0, y0, IH + 10, y0 + IH + 10};
    WinFillRect(want.hps(), &sq, selected ? CLR_DARKGRAY : CLR_PALEGRAY);
    WinDrawPointer(want.hps(), 7, y0 + 5, ownIcon_, DP_NORMAL);
    ExpectSameArea(got, want, {7, y0 + 5, 7 + IH, y0 + 5 + IH});

    DrawExpectedText(want, selected, cx, y0, {desc});
    ExpectSameArea(got, want, {IH + 10, y0, cx, y0 + IH + 10});
    if (selected) {
      EXPECT_EQ(got.At(100, y0 + 45), got.Rgb(SYSCLR_BUTTONDARK));
      EXPECT_EQ(got.At(100, y0 + 5), got.Rgb(SYSCLR_BUTTONLIGHT));
    } else {
      EXPECT_EQ(got.At(100, y0 + 45), got.Rgb(CLR_PALEGRAY));
      EXPECT_EQ(got.At(100, y0 + 5), got.Rgb(CLR_PALEGRAY));
    }
  }
}

TEST_F(DrawItemTest, EntryWithoutIconShowsTheDefaultIcon) {
  char desc[] = "x";
  ITEM_TYPE item{};
  item.desc = desc;
  Canvas got(200, 50), want(200, 50);
  Draw(got, item, FALSE, 200);
  RECTL sq{0, 0, 50, 50};
  WinFillRect(want.hps(), &sq, CLR_PALEGRAY);
  WinDrawPointer(want.hps(), 7, 5, DefaultIcon, DP_NORMAL);
  ExpectSameArea(got, want, {7, 5, 47, 45});
}

// A description exactly as wide as the text box stays on one line; one pel
// wider, it is split into the lines DivideText gives.
TEST_F(DrawItemTest, OneLineUpToTheExactWidthThenTwo) {
  char desc[] = "alpha beta gamma";
  const LONG w = Width(desc);
  // The text box is cx - IconHeight - 20 pels wide.
  struct Case {
    LONG cx;
    std::vector<std::string> lines;
  };
  const LONG exact = w + 40 + 20;
  std::vector<Case> cases = {{exact, {desc}}, {exact - 1, {"alpha beta", "gamma"}}};
  for (const Case &k : cases) {
    for (BOOL selected : {TRUE, FALSE}) {
      SCOPED_TRACE(testing::Message() << k.cx << " selected " << selected);
      ITEM_TYPE item{};
      item.desc = desc;
      item.hPtr = ownIcon_;
      Canvas got(k.cx, 50), want(k.cx, 50);
      Draw(got, item, selected, k.cx);
      DrawExpectedText(want, selected, k.cx, 0, k.lines);
      ExpectSameArea(got, want, {50, 0, k.cx, 50});
      // Two lines reach rows that one centred line does not.
      pm::Pel blue = got.Rgb(CLR_BLUE);
      EXPECT_EQ(CountPels(got, {50, 0, k.cx, 17}, blue) > 0, k.lines.size() == 2);
      EXPECT_EQ(CountPels(got, {50, 37, k.cx, 50}, blue) > 0, k.lines.size() == 2);
    }
  }
}

TEST(DivideRect, HalvesMeetAtTheMiddleRoundedDown) {
  struct Case {
    LONG bottom, top, middle;
  } cases[] = {{0, 40, 20}, {5, 46, 25}, {-7, 0, -4}, {-10, -3, -7}};
  for (const Case &k : cases) {
    RECTL src{3, k.bottom, 90, k.top}, top{}, bottom{};
    DivideRect(&src, &top, &bottom);
    EXPECT_EQ(top.xLeft, 3);
    EXPECT_EQ(bottom.xRight, 90);
    EXPECT_EQ(top.yBottom, k.middle);
    EXPECT_EQ(bottom.yTop, k.middle);
    EXPECT_EQ(top.yTop, k.top - 2);
    EXPECT_EQ(bottom.yBottom, k.bottom + 4);
  }
}

TEST(GetStringSize, NullAndBadPresentationSpaceAreZero) {
  EXPECT_EQ(GetStringSize(NULLHANDLE, nullptr), 0);
  EXPECT_EQ(GetStringSize(NULLHANDLE, "abc"), 0);
  pm::Surface s(1, 1);
  HPS hps = pm::CreateSurfacePS(&s, {0, 0}, {});
  EXPECT_EQ(GetStringSize(hps, ""), 0);
  EXPECT_GT(GetStringSize(hps, "abc"), GetStringSize(hps, "ab"));
  GpiDestroyPS(hps);
}

// The word split, with box widths taken from the measured widths of the
// words themselves, so that each case sits exactly on its boundary.
TEST(DivideText, SplitsByMeasuredWordWidths) {
  pm::Surface s(1, 1);
  HPS hps = pm::CreateSurfacePS(&s, {0, 0}, {});
  auto w = [&](const char *t) { return GetStringSize(hps, t); };
  const LONG sp = w(" "), aa = w("aa"), bb = w("bb"), cc = w("cc"), big = w("wwwwwwwwww");
  struct Case {
    std::string text;
    LONG rectLen;
    std::string top, bottom;
  } cases[] = {
      {"aa bb cc", aa + sp + bb + 1, "aa bb", "cc"},         // two words fit below the limit
      {"aa bb cc", aa + sp + bb, "aa", "bb cc"},             // reaching it exactly does not fit
      {"aa bb cc", aa + sp + bb + sp + cc + 1, "aa bb cc", ""},
      {"wwwwwwwwww aa", aa, "wwwwwwwwww", "aa"},             // a word wider than the box still takes a line
      {"aa wwwwwwwwww bb", aa, "aa", "wwwwwwwwww bb"},
      {"aa bb cc aa  bb cc ", aa + sp + bb + 1, "aa bb", "cc aa bb cc"},  // the rest goes below, to be cut there
      {"   aa    bb  ", big, "aa bb", ""},                    // runs of blanks become one
      {"aa\tbb", aa, "aa\tbb", ""},                         // a tab belongs to the word
      {"", 10, "", ""},
      {"     ", 1, "", ""},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE("'" + k.text + "' in " + std::to_string(k.rectLen));
    std::string text = k.text;
    char top[DRAWITEM_LINE_SIZE], bottom[DRAWITEM_LINE_SIZE];
    std::memset(top, 'X', sizeof top);
    std::memset(bottom, 'X', sizeof bottom);
    DivideText(hps, text.data(), top, bottom, k.rectLen);
    EXPECT_EQ(top, k.top);
    EXPECT_EQ(bottom, k.bottom);
    EXPECT_EQ(text, k.text) << "the description itself is not cut up";
  }
  GpiDestroyPS(hps);
}

// A description longer than the line buffers is split from its first 1023
// bytes; the lines stay within their buffers.
TEST(DivideText, OverlongDescriptionIsCutBeforeSplitting) {
  pm::Surface s(1, 1);
  HPS hps = pm::CreateSurfacePS(&s, {0, 0}, {});
  std::string word(600, 'a');
  std::string text = word + " " + word + " " + word;  // 1802 bytes
  char top[DRAWITEM_LINE_SIZE], bottom[DRAWITEM_LINE_SIZE];
  DivideText(hps, text.data(), top, bottom, 10);
  EXPECT_EQ(std::string(top), word);
  EXPECT_EQ(std::string(bottom), std::string(1023 - 601, 'a'));
  GpiDestroyPS(hps);
}

}  // namespace
