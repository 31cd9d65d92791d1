// Formatting one line of text in a rectangle: word breaking, mnemonics,
// alignment and the extent query behind WinDrawText.
#pragma once

#include "gpi/font_select.h"
#include "gpi/text_decode.h"
#include "gpi/text_render.h"

#include <pm/types.h>

#include <span>

namespace pm {

struct TextColours {
  Pel fore;
  Pel back;
};

// Formats chars (decoded from a text of textBytes bytes) in rect by the DT_*
// flags and draws them on target, or only measures when target is null or
// DT_QUERYEXTENT is given (rect then becomes the text's box). Returns the
// bytes consumed.
LONG FormatText(const TextTarget *target, const FontState &font, std::span<const DecodedChar> chars,
                std::uint32_t textBytes, RECTL &rect, TextColours colours, ULONG flags);

}  // namespace pm
