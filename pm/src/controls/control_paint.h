// What the standard controls share when they paint: colours from the
// presentation parameters, and text in the window's font.
#pragma once

#include <pm/types.h>

namespace pm {

// The RGB colour of a presentation parameter of the window (its own or
// inherited; the RGB id or the colour index id), else of the system colour.
LONG ControlColour(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColour);

// Puts the presentation space in RGB mode, so the colours above can be used.
void UseRgbColours(HPS hps);

// Draws text in rect with the DT_* alignment flags, cut with an ellipsis
// where it is too wide; with DT_WORDBREAK it is broken into as many lines as
// fit whole (at least one), the block aligned as a whole and the last line
// ending in an ellipsis when text is left over.
void DrawControlText(HPS hps, const char *text, RECTL rect, LONG colour, ULONG flags);

// The focus frame: a dotted outline just inside rect, every other pel in the
// colour (every other square of pels at a larger display scale).
void DrawFocusFrame(HPS hps, const RECTL &rect, LONG colour);

// Gives every other pel of rect the colour, or every other square of cell x
// cell pels: the halftone of disabled controls and of focus boxes.
void HalftoneRect(HPS hps, const RECTL &rect, LONG colour, LONG cell = 1);

// The width of a line that is one pel wide at scale 1: the border width, which
// grows with the display's scale. The controls' edges, bevels and gaps are
// measured in it, so that they keep their proportions to the text.
LONG BorderWidth();

// Whether character is the mnemonic ("~x") of text, regardless of case.
bool IsMnemonicOf(const char *text, USHORT character);

}  // namespace pm
