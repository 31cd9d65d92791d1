// Renders a page of text samples to font-sample.png in the build directory,
// for looking at: faces, styles, code pages, alignment, word breaks, mnemonics.
#include "gpi/text_format.h"
#include "image/png_write.h"

#include <pm/font.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pm {
namespace {

constexpr Pel kPage = 0xFFFFFF;
constexpr Pel kInk = 0x000000;
constexpr Pel kBlue = 0x0000AA;
constexpr Pel kPaleGray = 0xCCCCCC;
constexpr Pel kFrame = 0xE0A0A0;

// The code page number and the converter name must stand for the same encoding, the one the bytes
// of the text are in.
struct SampleLine {
  const char *font;
  ULONG codePage;
  const char *iconvName;
  std::string text;
};

// Draws the four sides as strips one pel thick inside the rectangle. Since the right and top edges
// are exclusive, a box from 8 to 108 has its right side in column 107.
void Frame(const TextTarget &target, const RECTL &r) {
  FillTextRect(target, RECTL{r.xLeft, r.yBottom, r.xRight, r.yBottom + 1}, kFrame, nullptr);
  FillTextRect(target, RECTL{r.xLeft, r.yTop - 1, r.xRight, r.yTop}, kFrame, nullptr);
  FillTextRect(target, RECTL{r.xLeft, r.yBottom, r.xLeft + 1, r.yTop}, kFrame, nullptr);
  FillTextRect(target, RECTL{r.xRight - 1, r.yBottom, r.xRight, r.yTop}, kFrame, nullptr);
}

TEST(TextSample, PageOfSamplesIsWrittenAsPng) {
  // A hex escape takes in all hex digits that follow it, so a plain letter from a to f or a digit
  // must not come directly after one.
  const SampleLine lines[] = {
      {"8.Helv", 850, "IBM850", "8.Helv: Information Notebook - the quick brown fox jumps over the lazy dog"},
      {"8.Helv.Bold", 850, "IBM850", "8.Helv.Bold: Information Notebook 0123456789"},
      {"10.Helv.Italic", 850, "IBM850", "10.Helv.Italic: Information Notebook"},
      {"10.Tms Rmn", 850, "IBM850", "10.Tms Rmn: The Times they are a-changin'"},
      {"10.Tms Rmn.Italic.Bold", 850, "IBM850", "10.Tms Rmn.Italic.Bold: serif, bold and slanted"},
      {"10.Courier", 850, "IBM850", "10.Courier: MONO iiii WWWW 0123"},
      {"10.System Monospaced", 850, "IBM850", "10.System Monospaced: iiii WWWW"},
      {"10.System Proportional", 850, "IBM850", "10.System Proportional: iiii WWWW"},
      {"18.Helv.Bold", 850, "IBM850", "18.Helv.Bold: Information Notebook"},
      {"10.Helv", 437, "IBM437", "cp437: \xC9\xCD\xCD\xBB \xBA\xB0\xB1\xB2\xBA \xC8\xCD\xCD\xBC \x82\x8A\x94 \xE0\xE1\xE3"},
      {"10.Helv", 850, "IBM850", "cp850: \x82\x8A\x85 \x9D\xD5 \x8E\x99\x9A \xE1"},
      {"10.Helv", 932, "IBM-943", "cp932: \x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 \xB1\xB2\xB3"},
      {"10.Helv", 1208, "UTF-8", "cp1208: gr\xC3\xBC\xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC \xCE\xA9"},
      {"10.Helv.Underscore", 850, "IBM850", "10.Helv.Underscore and 10.Helv.Strikeout below"},
      {"10.Helv.Strikeout", 850, "IBM850", "struck out"},
  };
  Surface page(560, 520, kPage);
  TextTarget target;
  target.surface = &page;

  // Holds the upper edge of what is drawn next. The page fills downward, so it shrinks as y grows
  // upward.
  LONG top = page.Height() - 6;
  for (const SampleLine &line : lines) {
    FontState font;
    ASSERT_TRUE(SelectFontByName(font, line.font));
    std::vector<DecodedChar> chars = DecodeText(line.text, line.codePage, line.iconvName);
    LONG height = font.Metrics().MaxBaselineExt();
    RECTL rect{8, top - height, page.Width() - 8, top};
    // The length is in bytes, not characters; for the code page 932 and UTF-8 lines it is larger
    // than the number of decoded characters.
    FormatText(&target, font, chars, static_cast<std::uint32_t>(line.text.size()), rect, {kInk, kPage}, DT_LEFT | DT_TOP);
    top -= height + 4;
  }

  // Alignment in framed boxes, as list entries draw it.
  FontState helv;
  ASSERT_TRUE(SelectFontByName(helv, "8.Helv"));
  const std::pair<ULONG, const char *> aligned[] = {
      {DT_LEFT | DT_TOP, "left top"},         {DT_CENTER | DT_VCENTER, "centre"},
      {DT_RIGHT | DT_BOTTOM, "right bottom"}, {DT_CENTER | DT_VCENTER | DT_ERASERECT, "erased"},
      {DT_LEFT | DT_VCENTER | DT_MNEMONIC, "~File and E~xit"},
  };
  LONG x = 8;
  top -= 6;
  // Boxes 100 wide at steps of 108 start at 8, 116, 224, 332 and 440; the last ends at 540, inside
  // the page's 560.
  for (auto [flags, text] : aligned) {
    RECTL box{x, top - 40, x + 100, top};
    // The frame goes first, so in the box marked "erased" the background fill also covers the
    // frame.
    Frame(target, box);
    std::vector<DecodedChar> chars = DecodeText(text, 850, "IBM850");
    FormatText(&target, helv, chars, static_cast<std::uint32_t>(std::strlen(text)), box, {kBlue, kPaleGray}, flags);
    x += 108;
  }
  top -= 48;

  // A paragraph broken into lines by repeated word-break calls.
  const std::string paragraph =
      "Pressing Enter on an entry, or double-clicking it, starts the program, command file or viewer "
      "that the entry names, in a new session; a failure is reported in a message box.";
  RECTL column{8, top - 120, 208, top};
  Frame(target, column);
  std::size_t at = 0;
  LONG lineTop = column.yTop;
  // Stops when the text or the column runs out. A paragraph too long for the 120 pels leaves the
  // offset short of its size, which the check after the loop reports.
  while (at < paragraph.size() && lineTop > column.yBottom) {
    // The rest is decoded anew for each line because the formatter starts at the first character
    // it is given.
    std::vector<DecodedChar> chars = DecodeText(std::string_view(paragraph).substr(at), 850, "IBM850");
    // Only the top edge moves from line to line. The inset of 2 keeps the text off the frame and
    // leaves 196 pels for the words.
    RECTL lineRect{column.xLeft + 2, column.yBottom, column.xRight - 2, lineTop};
    LONG drawn = FormatText(&target, helv, chars, static_cast<std::uint32_t>(paragraph.size() - at), lineRect,
                            {kInk, kPage}, DT_LEFT | DT_TOP | DT_WORDBREAK);
    // Without progress the loop would draw the same words again and again down the column.
    ASSERT_GT(drawn, 0);
    at += static_cast<std::size_t>(drawn);
    lineTop -= helv.Metrics().MaxBaselineExt();
  }
  EXPECT_EQ(at, paragraph.size());

  // Only writing the file is checked; how the page looks is left to whoever opens it.
  EXPECT_TRUE(WritePng(page, std::string(KLIV_BINARY_DIR) + "/font-sample.png"));
}

}  // namespace
}  // namespace pm
