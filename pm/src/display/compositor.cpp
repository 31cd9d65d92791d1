/*
 * Keeps the desktop picture current by comparing each new stack of layers with the one from the
 * last update. Update collects the rectangles that differ, clips and merges them, and has Compose
 * redraw just those from the background up. layers_ and rects_ run in parallel and must be
 * replaced together, before composing, because Compose draws from layers_.
 */
#include "display/compositor.h"

#include "base/region.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pm {

namespace {

std::int64_t Area(const RECTL &r) {
  // Widened before multiplying, since the area of a large rectangle can exceed 32 bits.
  return RectIsEmpty(r) ? 0 : std::int64_t(r.xRight - r.xLeft) * (r.yTop - r.yBottom);
}

bool SameRect(const RECTL &a, const RECTL &b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

bool Shown(const DisplayLayer &layer) { return layer.visible && layer.surface; }

// Clamps a coordinate sum into LONG; positions come from window moves and may be far off screen.
LONG ClampedSum(LONG a, LONG b) {
  std::int64_t sum = std::int64_t(a) + b;
  return LONG(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

RECTL LayerRect(const DisplayLayer &layer) {
  if (!Shown(layer)) return RECTL{0, 0, 0, 0};
  return RECTL{layer.x, layer.y, ClampedSum(layer.x, layer.surface->Width()),
               ClampedSum(layer.y, layer.surface->Height())};
}

std::vector<RECTL> MergeRects(std::vector<RECTL> rects, std::size_t maxCount) {
  std::erase_if(rects, RectIsEmpty);
  // Two rectangles become one when their bounding box costs no more pels than
  // both together: aligned neighbours and rectangles that mostly overlap.
  bool merged = true;
  // The search restarts after each merge, because the grown rectangle may now join one already
  // passed over. Each merge removes a rectangle, so the loop ends.
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        RECTL u = RectBounds(rects[i], rects[j]);
        // Two 10 by 10 squares side by side have a box of 200 pels, equal to their sum, and merge.
        // Touching only at a corner, their box is 400 and they stay apart.
        if (Area(u) <= Area(rects[i]) + Area(rects[j])) {
          rects[i] = u;
          rects.erase(rects.begin() + std::ptrdiff_t(j));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > maxCount) {
    RECTL box{0, 0, 0, 0};
    for (const RECTL &r : rects) box = RectBounds(box, r);
    rects.assign(1, box);
  }
  return rects;
}

Compositor::Compositor(LONG cx, LONG cy, Pel background) : desktop_(cx, cy, background), background_(background) {}

const DisplayLayer *Compositor::Find(HWND hwnd) const {
  for (const DisplayLayer &layer : layers_)
    if (layer.hwnd == hwnd) return &layer;
  return nullptr;
}

std::vector<RECTL> Compositor::Update(std::vector<DisplayLayer> layers) {
  std::vector<RECTL> rects;
  for (const DisplayLayer &layer : layers) rects.push_back(LayerRect(layer));
  const auto indexIn = [](const std::vector<DisplayLayer> &list, HWND hwnd) {
    for (std::size_t k = 0; k < list.size(); ++k)
      if (list[k].hwnd == hwnd) return k;
    return list.size();
  };
  // Unchanged means shown before and now, with the same surface and rectangle.
  // The rectangle is the one remembered from the last update: a surface may
  // have been resized in place since.
  const auto unchanged = [&](std::size_t oldIndex, std::size_t newIndex) {
    return newIndex < layers.size() && Shown(layers_[oldIndex]) && Shown(layers[newIndex]) &&
           layers_[oldIndex].surface == layers[newIndex].surface && SameRect(rects_[oldIndex], rects[newIndex]);
  };

  std::vector<RECTL> dirty;
  std::vector<HWND> oldOrder, newOrder;
  for (std::size_t k = 0; k < layers_.size(); ++k) {
    if (!Shown(layers_[k])) continue;
    std::size_t now = indexIn(layers, layers_[k].hwnd);
    if (unchanged(k, now)) {
      oldOrder.push_back(layers_[k].hwnd);
    } else {
      // The old place must be redrawn to uncover what lay beneath, and the new place to show the
      // window there. A window now hidden adds an empty rectangle, which MergeRects drops.
      dirty.push_back(rects_[k]);
      if (now < layers.size()) dirty.push_back(rects[now]);
    }
  }
  for (std::size_t k = 0; k < layers.size(); ++k) {
    if (!Shown(layers[k])) continue;
    std::size_t before = indexIn(layers_, layers[k].hwnd);
    // A window shown before but changed since needs nothing here, as the first loop has added both
    // its rectangles.
    if (before == layers_.size() || !Shown(layers_[before])) {
      dirty.push_back(rects[k]);
    } else if (unchanged(before, k)) {
      newOrder.push_back(layers[k].hwnd);
      // Damage is relative to the surface: columns 2 to 5 of a layer at x 100 become desktop
      // columns 102 to 105, cut to the window's rectangle.
      for (const RECTL &d : layers[k].damage)
        dirty.push_back(RectIntersection(RectOffset(d, layers[k].x, layers[k].y), rects[k]));
    }
  }
  // Where two windows changed places in the stack, what changes is where they overlap.
  for (std::size_t a = 0; a < newOrder.size(); ++a) {
    for (std::size_t b = a + 1; b < newOrder.size(); ++b) {
      auto oldA = std::find(oldOrder.begin(), oldOrder.end(), newOrder[a]);
      auto oldB = std::find(oldOrder.begin(), oldOrder.end(), newOrder[b]);
      // Both orders hold the same unchanged windows, bottom first, and a is below b now, so oldA >
      // oldB means the pair has swapped. Going from 1, 2, 3 to 2, 3, 1 marks the overlaps of 2
      // with 1 and 3 with 1, but not 2 with 3.
      if (oldA > oldB)
        dirty.push_back(RectIntersection(rects[indexIn(layers, newOrder[a])], rects[indexIn(layers, newOrder[b])]));
    }
  }

  // The lambdas above read both stacks and must not be called after this move.
  layers_ = std::move(layers);
  rects_ = std::move(rects);
  for (DisplayLayer &layer : layers_) layer.damage.clear();

  const RECTL screen{0, 0, desktop_.Width(), desktop_.Height()};
  // Compose writes to the rows without a bounds check, so nothing outside the screen may reach it.
  for (RECTL &r : dirty) r = RectIntersection(r, screen);
  dirty = MergeRects(std::move(dirty));
  for (const RECTL &r : dirty) Compose(r);
  return dirty;
}

void Compositor::RecomposeAll() { Compose(RECTL{0, 0, desktop_.Width(), desktop_.Height()}); }

void Compositor::Compose(const RECTL &rect) {
  for (LONG y = rect.yBottom; y < rect.yTop; ++y) std::fill(desktop_.Row(y) + rect.xLeft, desktop_.Row(y) + rect.xRight, background_);
  for (const DisplayLayer &layer : layers_) {
    // Taken from the surface's present size, not from rects_, so the copy stays inside the
    // surface. It is empty for a hidden layer, which is thus skipped before its surface is
    // dereferenced.
    RECTL part = RectIntersection(rect, LayerRect(layer));
    if (RectIsEmpty(part)) continue;
    const Surface &src = *layer.surface;
    const std::size_t count = std::size_t(part.xRight - part.xLeft);
    // Desktop coordinates become surface coordinates by subtracting the layer's origin: for a
    // layer at x 50, a part starting at 60 is read from column 10.
    for (LONG y = part.yBottom; y < part.yTop; ++y)
      std::memcpy(desktop_.Row(y) + part.xLeft, src.Row(y - layer.y) + (part.xLeft - layer.x), count * sizeof(Pel));
  }
}

}  // namespace pm
