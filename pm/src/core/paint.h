// Update regions and the presentation spaces of windows.
#pragma once

#include "base/region.h"
#include "core/thread_state.h"
#include "core/window.h"

#include <pm/types.h>

namespace pm {

// Adds area (window coordinates) to what the window must repaint, limited to
// what it shows; children under it too when includeChildren or when the
// window does not clip its children, since its painting covers theirs.
void InvalidateArea(Window &w, const Region &area, bool includeChildren);
// Repaints what lies under rect (parent coordinates) in the window's parent
// and its other children: the area a window left or uncovered.
void InvalidateUnder(const Window &w, const RECTL &rectInParent);

// The window of the thread that should get WM_PAINT next: parents before
// their children, lower siblings before higher ones. NULLHANDLE when none.
HWND NextWindowToPaint(ThreadState &state);

// Whether the window or a shown child of it has something to paint.
bool WaitsForPaint(const Window &w);

// Presentation spaces drawing into a top-level window lose their target when
// the window goes away.
void DetachPresSpaces(Window &top);

// Gives a top-level window its surface at its current size, keeping what is
// drawn where it still fits.
void SizeTopLevelSurface(Window &top);

}  // namespace pm
