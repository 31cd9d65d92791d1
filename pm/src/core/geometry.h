// Where windows are: rectangles in parent, window and top-level surface
// coordinates, visibility through the ancestors, and visible regions.
#pragma once

#include "base/region.h"
#include "core/window.h"

#include <pm/types.h>

namespace pm {

// The window's rectangle in its parent's coordinates.
RECTL RectInParent(const Window &w);
// (0, 0, cx, cy).
RECTL RectOfWindow(const Window &w);

// The child of the desktop that holds the window, or nullptr (object windows).
Window *TopLevelOf(const Window &w);
// Where the window's (0, 0) lies in its top-level window; saturating.
POINTL OriginInTopLevel(const Window &w);
// Where the window's (0, 0) lies on the desktop (for object windows: relative
// to their root).
POINTL OriginOnDesktop(const Window &w);

// Visible itself and through every ancestor up to the desktop.
bool IsShown(const Window &w);
// Enabled itself and through every ancestor: only such a window gets input.
bool WindowTakesInput(const Window &w);

// The pels the window may draw on, in its own coordinates: inside itself and
// every ancestor, without the children (clipChildren) and, where a window on
// the way up has WS_CLIPSIBLINGS, without the siblings above it. Empty when
// not shown or drawing is locked.
Region VisibleRegion(const Window &w, bool clipChildren);

}  // namespace pm
