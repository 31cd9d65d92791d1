/*
 * Fetches the glyphs of a whole run in one call, then walks a pen along the baseline, giving each
 * character the pen's place before adding its advance.
 */
#include "gpi/text_layout.h"

#include <algorithm>
#include <cstdint>

namespace pm {

namespace {

// Pen positions stay far from overflow whatever the length of the text.
constexpr std::int64_t kMaxPen = 1 << 30;

}  // namespace

TextRun LayOutText(const Font &font, std::span<const DecodedChar> chars) {
  std::vector<char32_t> codes;
  codes.reserve(chars.size());
  for (const DecodedChar &c : chars) codes.push_back(c.c);
  std::vector<std::shared_ptr<const Glyph>> glyphs = GlyphsOf(font, codes);

  TextRun run;
  run.glyphs.reserve(chars.size());
  std::int64_t pen = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    run.glyphs.push_back(PlacedGlyph{glyphs[i], static_cast<LONG>(pen), chars[i], false});
    // The cap is applied at each step, so later glyphs in an enormous run share the last position
    // and every cast to LONG fits.
    pen = std::min(pen + glyphs[i]->advance, kMaxPen);
  }
  run.advance = static_cast<LONG>(pen);
  return run;
}

LONG AdvanceOfText(const Font &font, std::span<const DecodedChar> chars) { return LayOutText(font, chars).advance; }

}  // namespace pm
