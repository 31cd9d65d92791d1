// Putting laid-out text on a surface: anti-aliased glyphs blended in the
// foreground colour, and the filled rectangles of erasing, underlines and
// strike-outs, all clipped to the presentation space's clip rectangles and to
// an optional bound.
#pragma once

#include "gpi/surface.h"
#include "gpi/text_layout.h"

#include <pm/types.h>

#include <span>
#include <vector>

namespace pm {

// Where text goes. Coordinates given to the calls below are the presentation
// space's; origin is where its (0, 0) lies on the surface. clip holds surface
// rectangles; with clipAll false and no rectangles the whole surface is open.
struct TextTarget {
  Surface *surface = nullptr;
  POINTL origin{0, 0};
  std::span<const RECTL> clip;
  bool clipAll = false;
};

// Draws the run with its pen starting at pen on the baseline.
void DrawTextRun(const TextTarget &target, const TextRun &run, POINTL pen, Pel colour, const RECTL *bound);

void FillTextRect(const TextTarget &target, const RECTL &rect, Pel colour, const RECTL *bound);

// The box, in presentation-space coordinates, that the run's glyphs cover
// with its pen at pen; empty (left == right) for a run that shows nothing.
RECTL InkBoxOf(const TextRun &run, POINTL pen);

// The surface rectangles that drawing within area (presentation-space
// coordinates, cut to bound when given) can change.
std::vector<RECTL> VisibleRects(const TextTarget &target, const RECTL &area, const RECTL *bound);

}  // namespace pm
