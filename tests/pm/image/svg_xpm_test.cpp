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

#include <algorithm>
#include <cstdint>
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

std::string Base64(const std::string &s) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < s.size(); i += 3) {
    std::uint32_t v = static_cast<unsigned char>(s[i]) << 16;
    if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
    if (i + 2 < s.size()) v |= static_cast<unsigned char>(s[i + 2]);
    const std::size_t bytes = std::min<std::size_t>(3, s.size() - i);
    for (std::size_t k = 0; k < 4; ++k) out += k <= bytes ? digits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// References are read as the XML and CSS parsers will read them: character
// references and escapes resolved, without regard to case, and in the SVG
// pictures that data: URLs nest.
TEST(SvgDecodeTest, ReferencesAreReadAsTheParsersReadThem) {
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";
  const std::string outside = head + "<image href=\"/etc/hosts\"/></svg>";
  const std::string clean = head + "<rect width=\"4\" height=\"4\"/></svg>";
  std::string deep = outside;
  for (int i = 0; i < 6; ++i) deep = head + "<image href=\"data:image/svg+xml;base64," + Base64(deep) + "\"/></svg>";
  struct Case {
    const char *what;
    std::string svg;
    const char *why;  // empty: drawn
  } cases[] = {
      {"character references in url(", head + "<rect fill=\"u&#x72;l(other.svg#p)\"/></svg>", "another file"},
      {"upper-case URL(", head + "<rect style=\"fill:URL( 'other.svg#p' )\"/></svg>", "another file"},
      {"CSS escape in url(", head + "<style>rect{fill:u\\72 l(x.svg)}</style></svg>", "another file"},
      {"character reference in @import", head + "<style>&#x40;import 'a.css';</style></svg>", "style sheet"},
      {"character reference in SYSTEM", "<!DOCTYPE svg [<!ENTITY e &#x53;YSTEM \"file:///etc/passwd\">]>" + clean,
       "external entity"},
      {"nested base64 SVG", head + "<image href=\"data:image/svg+xml;base64," + Base64(outside) + "\"/></svg>",
       "another file"},
      {"nested percent-encoded SVG in a style", head + "<rect style=\"fill:url('DATA:Image/SVG+XML,%3Csvg%3E%3Cimage "
                                                       "href=%22http://example.org/x%22/%3E%3C/svg%3E')\"/></svg>",
       "another file"},
      {"nested too deep", deep, "too deep"},
      {"fragment by a character reference", head + "<use xlink:href=\"&#35;r\"/></svg>", ""},
      {"nested clean SVG", head + "<image href=\"data:image/svg+xml;base64," + Base64(clean) + "\"/></svg>", ""},
      {"other inline data", head + "<image href=\"data:image/png;base64,iVBORw0KGgo=\"/></svg>", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string why = pm::SvgOutsideReference(Bytes(c.svg));
    if (*c.why == '\0') EXPECT_EQ(why, "");
    else EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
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
