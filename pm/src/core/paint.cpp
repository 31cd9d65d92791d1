// Update regions, WM_PAINT, and the presentation spaces of windows.
#include "core/paint.h"

#include "core/dispatch.h"
#include "core/geometry.h"
#include "core/pres_params.h"
#include "core/window_table.h"
#include "core/window_tree.h"
#include "gpi/device_context.h"
#include "gpi/font_select.h"
#include "gpi/ps.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <map>

namespace pm {

namespace {

// A new top-level window shows white until it paints.
constexpr Pel kFreshSurfacePel = 0xFFFFFF;
// Update regions stay small: past this many rectangles they become their bounds.
constexpr std::size_t kMaxUpdateRects = 16;

// Presentation spaces the window system handed out on this thread.
struct WindowSpace {
  HWND hwnd;
  // NULLHANDLE when there was no surface to draw into, and after DetachPresSpaces.
  HWND top;
  bool ours;  // made by WinBeginPaint or WinGetPS, destroyed when given back
};
// One table per thread, so a space given back on another thread is not found there and
// ReleaseWindowSpace returns FALSE.
std::map<HPS, WindowSpace> &WindowSpaces() {
  thread_local std::map<HPS, WindowSpace> spaces;
  return spaces;
}

// Gives nullptr both for an unknown handle and for a window of another thread; the callers below
// treat the two alike.
Window *OwnWindow(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window || window->queue->Owner() != std::this_thread::get_id()) return nullptr;
  return window;
}

bool ClipsChildren(const Window &w) { return (w.style & WS_CLIPCHILDREN) != 0; }

// Aims a surface presentation space at the window's pels inside area (window
// coordinates) with the window's font; the top-level window whose surface it
// draws into, or nullptr when the window has none.
Window *AimRecord(PresSpace &ps, Window &w, const Region &area) {
  Window *top = TopLevelOf(w);
  if (!top || !top->top) {
    // Without a surface the target is null and its clip is flagged empty, as DetachPresSpaces also
    // leaves it.
    ps.surfaceTarget = DrawTarget{nullptr, POINTL{0, 0}, {}, true};
    return nullptr;
  }
  POINTL origin = OriginInTopLevel(w);
  // The area comes in window coordinates but the clip is kept in those of the top-level surface:
  // for a window at (10, 20) in it, a corner at (0, 0) moves to (10, 20).
  Region clip = area;
  clip.Offset(origin.x, origin.y);
  ps.surfaceTarget = DrawTarget{top->top->surface.get(), origin, clip.Rects(), clip.IsEmpty()};
  HWND topHwnd = top->hwnd;
  // Captures the handle and looks the window up on each call, since the space may outlive the
  // top-level window.
  ps.damaged = [topHwnd](const RECTL &r) {
    if (Window *t = FindRealWindow(topHwnd); t && t->top) t->top->damage.push_back(r);
  };
  if (std::optional<std::string> font = WindowFontName(w)) SelectFontByName(ps.attrs.font, *font);
  return top;
}

// Aims hps (see AimRecord) and records where its drawing lands.
bool AimSpace(HPS hps, Window &w, const Region &area) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps || ps->kind != PsKind::Surface) return false;
  Window *top = AimRecord(*ps, w, area);
  if (!top) return true;
  if (std::find(top->top->openSpaces.begin(), top->top->openSpaces.end(), hps) == top->top->openSpaces.end()) {
    top->top->openSpaces.push_back(hps);
  }
  WindowSpace &space = WindowSpaces()[hps];
  // A new map entry starts with ours false, which marks the application's own space; one that is
  // aimed again keeps its flag.
  space = WindowSpace{w.hwnd, top->hwnd, space.ours};
  return true;
}

// A presentation space of our own, aimed before it is handed out: one table
// entry and no second look-up, as WinGetPS is called for every small drawing.
HPS NewWindowSpace(Window &w, const Region &area) {
  auto record = std::make_unique<PresSpace>();
  record->kind = PsKind::Surface;
  Window *top = AimRecord(*record, w, area);
  HPS hps = AddPresSpace(std::move(record));
  if (hps == NULLHANDLE) return NULLHANDLE;
  if (top) top->top->openSpaces.push_back(hps);
  WindowSpaces()[hps] = WindowSpace{w.hwnd, top ? top->hwnd : NULLHANDLE, true};
  return hps;
}

// Gives back a presentation space of a window: ours are destroyed, the
// application's own lose their target.
BOOL ReleaseWindowSpace(HPS hps) {
  auto it = WindowSpaces().find(hps);
  if (it == WindowSpaces().end()) return FALSE;
  // Copied first, because the erase destroys the entry that the steps below still need.
  WindowSpace space = it->second;
  WindowSpaces().erase(it);
  if (Window *top = FindRealWindow(space.top); top && top->top) std::erase(top->top->openSpaces, hps);
  if (space.ours) return GpiDestroyPS(hps);
  SetSurfaceTarget(hps, nullptr, POINTL{0, 0}, {}, true);
  SetDamageCallback(hps, nullptr);
  return TRUE;
}

// Depth first, a window before its children. ChildrenOf lists the topmost child first, so the
// reverse walk reaches the lowest one first and higher siblings paint over it later. A window that
// is not shown ends the search for its whole subtree.
HWND FindInvalid(const Window &w) {
  if (!IsShown(w)) return NULLHANDLE;
  if (!w.update.IsEmpty()) return w.hwnd;
  std::vector<HWND> children = ChildrenOf(w);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (const Window *c = FindRealWindow(*it)) {
      if (HWND found = FindInvalid(*c)) return found;
    }
  }
  return NULLHANDLE;
}

}  // namespace

// Adds the visible part of area to this window, then hands the rest of the work to itself for
// overlapping siblings above and for children, each time in the receiver's own coordinates. The
// recursion ends because it moves only upwards among siblings or down the tree.
void InvalidateArea(Window &w, const Region &area, bool includeChildren) {
  if (area.IsEmpty()) return;
  Region add = area;
  add.Intersect(VisibleRegion(w, ClipsChildren(w)));
  if (!add.IsEmpty()) {
    w.update.Add(add);
    w.update.Simplify(kMaxUpdateRects);
    CurrentThread().paintPending = true;
  }
  // A window that does not clip its siblings paints over the ones above it,
  // which must then paint again on top.
  if (!add.IsEmpty() && !(w.style & WS_CLIPSIBLINGS) && w.parent != HWND_DESKTOP && w.parent != HWND_OBJECT) {
    if (const Window *parent = FindRealWindow(w.parent)) {
      for (HWND sibling : ChildrenOf(*parent)) {
        if (sibling == w.hwnd) break;
        Window *s = FindRealWindow(sibling);
        if (!s || !(s->style & WS_VISIBLE)) continue;
        Region part = add;
        // Goes through the parent's coordinates: with w at (10, 10) and s at (30, 15), the square
        // 0 to 50 becomes 10 to 60, and after the cut its corner (30, 15) becomes (0, 0) in s.
        part.Offset(w.x, w.y);
        part.Intersect(RectInParent(*s));
        if (part.IsEmpty()) continue;
        part.Offset(-s->x, -s->y);
        InvalidateArea(*s, part, true);
      }
    }
  }
  if (!includeChildren && ClipsChildren(w)) return;
  for (HWND child : ChildrenOf(w)) {
    Window *c = FindRealWindow(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    // Starts from area and not from add, as what w itself shows may leave out the places its
    // children cover; each child limits its part again.
    Region part = area;
    part.Intersect(RectInParent(*c));
    if (part.IsEmpty()) continue;
    part.Offset(-c->x, -c->y);
    InvalidateArea(*c, part, includeChildren);
  }
}

void InvalidateUnder(const Window &w, const RECTL &rectInParent) {
  if (w.parent == HWND_DESKTOP || w.parent == HWND_OBJECT) return;
  if (Window *parent = FindRealWindow(w.parent)) InvalidateArea(*parent, Region(rectInParent), true);
}

bool WaitsForPaint(const Window &w) { return FindInvalid(w) != NULLHANDLE; }

HWND NextWindowToPaint(ThreadState &state) {
  // The flag spares a thread without updates the walk over its windows. InvalidateArea sets it,
  // and it is cleared below once a full walk has found nothing, so a window validated in the
  // meantime costs one walk without result.
  if (!state.paintPending) return NULLHANDLE;
  for (HWND top : ChildrenOf(*FindWindow(HWND_DESKTOP))) {
    const Window *t = FindRealWindow(top);
    if (!t || t->queue != state.queue) continue;
    if (HWND found = FindInvalid(*t)) return found;
  }
  state.paintPending = false;
  return NULLHANDLE;
}

void DetachPresSpaces(Window &top) {
  if (!top.top) return;
  for (HPS hps : top.top->openSpaces) {
    SetSurfaceTarget(hps, nullptr, POINTL{0, 0}, {}, true);
    SetDamageCallback(hps, nullptr);
    // The entry stays in the table so that WinEndPaint or WinReleasePS can still find the space
    // and destroy it if it is ours.
    if (auto it = WindowSpaces().find(hps); it != WindowSpaces().end()) it->second.top = NULLHANDLE;
  }
  top.top->openSpaces.clear();
}

void SizeTopLevelSurface(Window &top) {
  LONG cx = std::max<LONG>(top.cx, 0), cy = std::max<LONG>(top.cy, 0);
  if (!top.top) {
    top.top = std::make_unique<TopLevelSurface>();
    top.top->surface = std::make_shared<Surface>(cx, cy, kFreshSurfacePel);
    return;
  }
  // Resized in place, because AimRecord has put this object's pointer into the targets of open
  // spaces; a new Surface would leave them pointing at the old one.
  Surface &surface = *top.top->surface;
  if (surface.Width() == cx && surface.Height() == cy) return;
  Surface old = surface;
  surface.Resize(cx, cy, kFreshSurfacePel);
  // Only the part common to both sizes is put back: going from 200 by 100 to 150 by 120 keeps 150
  // pels in each of 100 rows.
  LONG w = std::min(cx, old.Width()), h = std::min(cy, old.Height());
  for (LONG y = 0; y < h; ++y) std::copy(old.Row(y), old.Row(y) + w, surface.Row(y));
  top.top->damage.push_back(RECTL{0, 0, cx, cy});
}

}  // namespace pm

using namespace pm;

BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren) {
  // For the desktop the rectangle and the flag play no part: this thread's top-level windows are
  // invalidated whole, with their children.
  if (hwnd == HWND_DESKTOP) {
    for (HWND top : ChildrenOf(*FindWindow(HWND_DESKTOP))) {
      if (Window *t = OwnWindow(top)) InvalidateArea(*t, Region(RectOfWindow(*t)), true);
    }
    return TRUE;
  }
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  InvalidateArea(*window, Region(prcl ? *prcl : RectOfWindow(*window)), fIncludeChildren != FALSE);
  return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren) {
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  RECTL rect = prcl ? *prcl : RectOfWindow(*window);
  window->update.Subtract(rect);
  // Unlike InvalidateArea this does not skip hidden children. A child of another thread is left as
  // it is, since the nested call refuses it.
  if (fIncludeChildren) {
    for (HWND child : ChildrenOf(*window)) {
      Window *c = FindRealWindow(child);
      if (!c) continue;
      RECTL part = RectIntersection(rect, RectInParent(*c));
      if (RectIsEmpty(part)) continue;
      part = RectOffset(part, -c->x, -c->y);
      WinValidateRect(child, &part, TRUE);
    }
  }
  return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  // The bounds are written even when nothing is invalid; the return value tells the two cases
  // apart.
  RECTL bounds = window->update.Bounds();
  if (prcl) *prcl = bounds;
  return window->update.IsEmpty() ? FALSE : TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  // The handle is looked up again on each pass, as a paint procedure may destroy the window, which
  // then counts as done. The limit ends the loop when procedures keep invalidating other windows.
  for (int guard = 0; guard < 1000; ++guard) {
    window = OwnWindow(hwnd);
    if (!window) return TRUE;
    HWND next = FindInvalid(*window);
    if (next == NULLHANDLE) return TRUE;
    CallWindowProc(next, WM_PAINT, MPVOID, MPVOID);
    // A procedure that does not paint must not keep this loop going.
    if (Window *painted = OwnWindow(next)) painted->update.Clear();
  }
  return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  Window *window = OwnWindow(hwnd);
  if (!window) return NULLHANDLE;
  // The region is taken and cleared before any drawing, so that whatever becomes invalid during
  // the painting collects afresh. It is cut to the visible part again because the window may have
  // been covered since it was invalidated.
  Region area = window->update;
  area.Intersect(VisibleRegion(*window, ClipsChildren(*window)));
  window->update.Clear();
  if (prclPaint) *prclPaint = area.Bounds();
  if (hps != NULLHANDLE && FindPresSpace(hps)) {
    if (AimSpace(hps, *window, area)) return hps;
    // Reached when the caller's space is not of the surface kind: it stays unaimed and a new one
    // is made, so the caller must draw with the returned handle.
    WindowSpaces().erase(hps);
  }
  return NewWindowSpace(*window, area);
}

BOOL WinEndPaint(HPS hps) { return ReleaseWindowSpace(hps); }

// Clips to all that the window shows and leaves the update region alone, so a pending WM_PAINT
// stays due.
HPS WinGetPS(HWND hwnd) {
  Window *window = OwnWindow(hwnd);
  if (!window) return NULLHANDLE;
  return NewWindowSpace(*window, VisibleRegion(*window, ClipsChildren(*window)));
}

BOOL WinReleasePS(HPS hps) { return ReleaseWindowSpace(hps); }

HDC WinOpenWindowDC(HWND hwnd) {
  Window *window = OwnWindow(hwnd);
  if (!window) return NULLHANDLE;
  // Opened on first use and handed out again while it still exists; a handle that is no longer
  // known is replaced.
  if (window->hdc == NULLHANDLE || !FindDeviceContext(window->hdc)) window->hdc = OpenWindowDeviceContext(hwnd);
  return window->hdc;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
  if (!prcl) return FALSE;
  if (hwnd == HWND_DESKTOP) {
    *prcl = RECTL{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    return TRUE;
  }
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  *prcl = RectOfWindow(*window);
  return TRUE;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  if (cwpt < 0 || (cwpt > 0 && !prgptl)) return FALSE;
  // The desktop and NULLHANDLE both stand for origin (0, 0): from a window at (100, 50) to either,
  // the point (5, 5) becomes (105, 55).
  auto originOf = [](HWND hwnd, POINTL &origin) {
    if (hwnd == HWND_DESKTOP || hwnd == NULLHANDLE) {
      origin = POINTL{0, 0};
      return true;
    }
    Window *w = OwnWindow(hwnd);
    if (!w) return false;
    origin = OriginOnDesktop(*w);
    return true;
  };
  POINTL from{}, to{};
  // Both origins are found before any point is changed, so a failed call leaves the array
  // untouched.
  if (!originOf(hwndFrom, from) || !originOf(hwndTo, to)) return FALSE;
  for (LONG i = 0; i < cwpt; ++i) {
    // The sum is formed in 64 bits so that an intermediate result cannot overflow.
    prgptl[i].x = static_cast<LONG>(std::int64_t{prgptl[i].x} + from.x - to.x);
    prgptl[i].y = static_cast<LONG>(std::int64_t{prgptl[i].y} + from.y - to.y);
  }
  return TRUE;
}
