// SVG and XPM pictures: drawn to pels the right way up, and refused with the
// default icon where they ask for too much or for something outside them.
#include "image/icon_decode.h"
#include "image/svg_decode.h"
#include "image/xpm_decode.h"

#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <string>

namespace {

using pm::MakePel;

// The span only points into the string, which must outlive its use; a temporary lasts until the
// end of the full expression, long enough for a direct call.
std::span<const std::byte> Bytes(const std::string &s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Left half red, top right quarter blue, bottom right quarter transparent.
const std::string kQuarters =
    "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#00f\"/></linearGradient></defs>"
    "<rect width=\"8\" height=\"16\" fill=\"#ff0000\"/>"
    "<rect x=\"8\" width=\"8\" height=\"8\" fill=\"url(#g)\"/></svg>\n";

TEST(SvgDecodeTest, DrawsAtTheAskedSizeBottomRowFirst) {
  ASSERT_TRUE(pm::LooksLikeSvg(Bytes(kQuarters)));
  const pm::DecodedIcons d = pm::DecodeSvg(Bytes(kQuarters), 32);
  ASSERT_TRUE(d) << d.error;
  ASSERT_EQ(d.images.size(), 1u);
  const pm::IconImage &image = d.images.front();
  ASSERT_EQ(image.cx, 32);
  ASSERT_EQ(image.cy, 32);
  // The 16-unit picture is drawn at 32, two pels a unit, and y counts from the bottom. The blue
  // quarter, at the top in the SVG, covers x and y from 16 to 31, so (28, 28) is blue and (28, 4)
  // is clear. Upside down, the two would change places.
  const std::size_t red = image.Index(4, 4), blue = image.Index(28, 28), clear = image.Index(28, 4);
  EXPECT_EQ(image.pels[red], MakePel(255, 0, 0));
  EXPECT_EQ(image.alpha[red], 255);
  EXPECT_EQ(image.andMask[red], 0);
  // A gradient with a single stop paints that one colour, so the blue is exact; it also shows that
  // a url() reference within the document is followed.
  EXPECT_EQ(image.pels[blue], MakePel(0, 0, 255));
  EXPECT_EQ(image.alpha[clear], 0);
  // Coverage is given twice, as alpha and as the AND mask: an opaque pel has 255 and 0, a clear
  // one 0 and 1.
  EXPECT_EQ(image.andMask[clear], 1);
}

TEST(SvgDecodeTest, RefusesOutsideReferencesHugeCanvasesBadXmlAndSlowDrawing) {
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
  struct Case {
    const char *what;
    std::string svg;
  };
  // Some cases are written to get past a plain text search: the xlink reference has single quotes
  // and blanks around the equals sign, and the import names a local target, so the @import itself
  // must be the reason for refusal.
  const Case refused[] = {
      {"image file", head + " width=\"16\" height=\"16\"><image href=\"/etc/hosts\" width=\"16\" height=\"16\"/></svg>"},
      {"xlink url", head + " width=\"16\" height=\"16\"><use xlink:href = 'http://example.org/a.svg#x'/></svg>"},
      {"css url", head + " width=\"16\" height=\"16\"><rect width=\"4\" height=\"4\" fill=\"url(other.svg#p)\"/></svg>"},
      {"import", head + " width=\"16\" height=\"16\"><style>@import url(#x);</style></svg>"},
      {"entity", "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + head +
                     " width=\"16\" height=\"16\"><text>&e;</text></svg>"},
      {"huge canvas", head + " width=\"100000\" height=\"16\"><rect width=\"4\" height=\"4\"/></svg>"},
      {"bad xml", head + " width=\"16\" height=\"16\"><rect></svg>"},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(pm::DecodeSvg(Bytes(c.svg), 32));
  }
  // The counterpart to the table: references to an element of the same document and data:
  // addresses stay allowed, so the checks must not refuse every href.
  const std::string inside = head + " width=\"16\" height=\"16\"><defs><rect id=\"r\" width=\"16\" height=\"16\"/></defs>"
                                    "<use xlink:href=\"#r\"/><image href=\"data:,x\"/></svg>";
  EXPECT_TRUE(pm::DecodeSvg(Bytes(inside), 32));
  // The picture that draws without trouble above is given no time at all, so the limit is reached
  // without needing a slow drawing. The exact message tells this refusal from the others.
  EXPECT_EQ(pm::DecodeSvg(Bytes(kQuarters), 32, std::chrono::milliseconds(0)).error,
            "SVG picture takes too long to draw");
  // An svg element further down is not enough; the document here is HTML.
  EXPECT_FALSE(pm::LooksLikeSvg(Bytes("<html><svg></svg></html>")));
}

TEST(SvgDecodeTest, FileIconOfAnSvgHasTheIconSizeAndARefusedOneNone) {
  kliv::test::ScratchDir dir;
  const LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  const HPOINTER hptr = WinLoadFileIcon(dir.Write("app.svg", kQuarters).c_str(), FALSE);
  ASSERT_NE(hptr, NULLHANDLE);
  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
  BITMAPINFOHEADER2 header{};
  // The caller states the size of its structure, which tells the query how many fields it may fill
  // in.
  header.cbFix = sizeof header;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(info.hbmColor, &header));
  // The SVG states a size of 16, but the colour bitmap must have the system icon size, so the
  // drawing size comes from the system and not from the file.
  EXPECT_EQ(static_cast<LONG>(header.cx), size);
  WinFreeFileIcon(hptr);
  const std::string huge = "<svg width=\"1e9\" height=\"1e9\"><rect width=\"1\" height=\"1\"/></svg>";
  EXPECT_EQ(WinLoadFileIcon(dir.Write("huge.svg", huge).c_str(), FALSE), NULLHANDLE);
}

TEST(XpmDecodeTest, DrawsColoursAndTransparency) {
  // The header reads 3 columns, 2 rows, 4 colours and 2 characters a pel. Keys are therefore two
  // characters long, and the first one is two blanks, so blanks cannot simply be skipped. The row
  // "r.g.  " splits into red, white and transparent.
  const std::string xpm =
      "/* XPM */\nstatic char *pic[] = {\n/* columns rows colours chars */\n\"3 2 4 2\",\n"
      "\"   c None\",\n\"r. c #FF0000 s red\",\n\"g. g #000 c gray100\",\n\"b. c #00000000FFFF\",\n"
      "\"r.g.  \",\n\"b.b.r.\"};\n";
  ASSERT_TRUE(pm::LooksLikeXpm(Bytes(xpm)));
  const pm::DecodedIcons d = pm::DecodeIconFile(Bytes(xpm));
  ASSERT_TRUE(d) << d.error;
  const pm::IconImage &image = d.images.front();
  ASSERT_EQ(image.cx, 3);
  ASSERT_EQ(image.cy, 2);
  // The first row of the file is the top one.
  EXPECT_EQ(image.pels[image.Index(0, 1)], MakePel(255, 0, 0));
  // The entry gives a grey value before its colour value; the one after c is used, and gray100 is
  // white.
  EXPECT_EQ(image.pels[image.Index(1, 1)], MakePel(255, 255, 255));
  EXPECT_EQ(image.andMask[image.Index(2, 1)], 1);
  // Twelve hex digits are four a channel, so 0000 0000 FFFF comes down to 0, 0, 255.
  EXPECT_EQ(image.pels[image.Index(0, 0)], MakePel(0, 0, 255));
  EXPECT_EQ(image.andMask[image.Index(2, 0)], 0);
}

TEST(XpmDecodeTest, RefusesWhatItCannotDrawExactly) {
  // The shared start is well formed, so each refusal comes from what a case adds to it.
  const std::string start = "/* XPM */\nstatic char *p[] = {\n";
  const std::string cases[] = {
      start + "\"2 1 1 5\",\"aaaaa c #000\",\"aaaaaaaaaa\"};",  // too many characters a pel
      start + "\"5000 5000 1 1\",\"a c #000\"};",                // too large, and too few rows
      start + "\"2 2 1 1\",\"a c #000\",\"aa\"};",               // a row missing
      start + "\"2 1 1 1\",\"a c #000\",\"ab\"};",               // undefined pel
      start + "\"2 1 1 1\",\"a c papayawhip\",\"aa\"};",         // colour it does not know
      start + "\"2 1 1 1\",\"a c #00\",\"aa\"};",                // bad hex colour
      start + "\"2 1 1 1\",\"a c #000\",\"a",                    // unterminated
      start + "\"2 1 1 1\",\"a c #000\",\"a\"};",                // short row
  };
  for (const std::string &c : cases) {
    SCOPED_TRACE(c);
    // DecodeXpm is called directly, so the refusal is its own and not that of the format detection
    // in DecodeIconFile.
    EXPECT_FALSE(pm::DecodeXpm(Bytes(c)));
  }
}

}  // namespace
