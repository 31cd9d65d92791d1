// Laying text out on one baseline: each decoded character gets its glyph and
// its pen position. Measuring and drawing both go through here, so a measured
// width is always the width that drawing advances.
#pragma once

#include "gpi/font_engine.h"
#include "gpi/text_decode.h"

#include <memory>
#include <span>
#include <vector>

namespace pm {

struct PlacedGlyph {
  std::shared_ptr<const Glyph> glyph;
  LONG x;            // pen position relative to the run's start
  DecodedChar from;  // the character it shows
  bool underlined;   // the mnemonic character
};

struct TextRun {
  std::vector<PlacedGlyph> glyphs;
  LONG advance = 0;  // where a following character would start
};

TextRun LayOutText(const Font &font, std::span<const DecodedChar> chars);

// The advance width alone.
LONG AdvanceOfText(const Font &font, std::span<const DecodedChar> chars);

}  // namespace pm
