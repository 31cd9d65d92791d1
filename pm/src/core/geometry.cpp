/*
 * Works out where a window lies and which of its pels can be seen by following parent handles
 * upwards. A walk ends at the desktop, at the object root or at a parent that is no longer found.
 * VisibleRegion combines the other helpers, moving each ancestor's rectangle into the window's own
 * coordinates before clipping.
 */
#include "core/geometry.h"

#include "core/window_table.h"
#include "core/window_tree.h"

#include <pm/win.h>

#include <algorithm>
#include <cstdint>

namespace pm {

namespace {

LONG Saturate(std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

RECTL RectInParent(const Window &w) {
  // A negative size counts as zero, and the sum is made in 64 bits so that it clamps instead of
  // overflowing: x = 2147483640 with cx = 100 ends at 2147483647.
  return RECTL{w.x, w.y, Saturate(std::int64_t{w.x} + std::max<LONG>(w.cx, 0)),
               Saturate(std::int64_t{w.y} + std::max<LONG>(w.cy, 0))};
}

RECTL RectOfWindow(const Window &w) { return RECTL{0, 0, std::max<LONG>(w.cx, 0), std::max<LONG>(w.cy, 0)}; }

Window *TopLevelOf(const Window &w) {
  const Window *current = &w;
  while (current) {
    // Looked up again by handle because w is const and the caller gets a window it can change.
    if (current->parent == HWND_DESKTOP) return FindRealWindow(current->hwnd);
    if (current->parent == HWND_OBJECT) return nullptr;
    current = FindRealWindow(current->parent);
  }
  return nullptr;
}

POINTL OriginInTopLevel(const Window &w) {
  std::int64_t x = 0, y = 0;
  const Window *current = &w;
  // Stops before adding the top-level window's own position, so a top-level window yields (0, 0).
  while (current && current->parent != HWND_DESKTOP && current->parent != HWND_OBJECT) {
    x += current->x;
    y += current->y;
    current = FindRealWindow(current->parent);
  }
  return POINTL{Saturate(x), Saturate(y)};
}

POINTL OriginOnDesktop(const Window &w) {
  std::int64_t x = 0, y = 0;
  const Window *current = &w;
  while (current) {
    // Added before the parent is tested, so the top-level window's position counts here.
    x += current->x;
    y += current->y;
    if (current->parent == HWND_DESKTOP || current->parent == HWND_OBJECT) break;
    current = FindRealWindow(current->parent);
  }
  return POINTL{Saturate(x), Saturate(y)};
}

bool IsShown(const Window &w) {
  const Window *current = &w;
  while (current) {
    if (!(current->style & WS_VISIBLE)) return false;
    if (current->parent == HWND_DESKTOP) return true;
    if (current->parent == HWND_OBJECT) return false;
    current = FindRealWindow(current->parent);
  }
  return false;
}

bool WindowTakesInput(const Window &w) {
  for (const Window *a = &w; a; a = a->parent == HWND_DESKTOP ? nullptr : FindRealWindow(a->parent)) {
    if (a->style & WS_DISABLED) return false;
    if (a->parent == HWND_OBJECT) return false;
  }
  return true;
}

Region VisibleRegion(const Window &w, bool clipChildren) {
  if (!IsShown(w)) return Region();
  for (const Window *a = &w; a; a = a->parent == HWND_DESKTOP ? nullptr : FindRealWindow(a->parent)) {
    if (a->updateLocked) return Region();
  }
  Region region(RectOfWindow(w));
  if (clipChildren) {
    for (HWND child : ChildrenOf(w)) {
      const Window *c = FindRealWindow(child);
      if (c && (c->style & WS_VISIBLE)) region.Subtract(RectInParent(*c));
    }
  }
  // Walk up: clip to each ancestor and, where asked, cut out the siblings above.
  // (dx, dy) turns the current level's parent coordinates into w's coordinates.
  LONG dx = 0, dy = 0;
  // For a window at x = 10 whose parent is at x = 20, dx is -10 at the first level and -30 at the
  // next. The loop ends at the top-level window, so the desktop and other top-level windows cut
  // nothing away.
  const Window *level = &w;
  while (level->parent != HWND_DESKTOP) {
    const Window *parent = FindRealWindow(level->parent);
    if (!parent) return Region();
    dx = Saturate(std::int64_t{dx} - level->x);
    dy = Saturate(std::int64_t{dy} - level->y);
    if (level->style & WS_CLIPSIBLINGS) {
      for (HWND sibling : ChildrenOf(*parent)) {
        // Children are listed from the top, so those before this one lie above it.
        if (sibling == level->hwnd) break;
        const Window *s = FindRealWindow(sibling);
        if (s && (s->style & WS_VISIBLE)) region.Subtract(RectOffset(RectInParent(*s), dx, dy));
      }
    }
    region.Intersect(RectOffset(RectOfWindow(*parent), dx, dy));
    level = parent;
    if (region.IsEmpty()) break;
  }
  return region;
}

}  // namespace pm
