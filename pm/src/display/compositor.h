// The compositor stacks the surfaces of the top-level windows onto the desktop
// surface and finds which desktop rectangles changed since the last update, so
// that a backend shows only those.
#pragma once

#include "display/display_layer.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <span>
#include <vector>

namespace pm {

class Compositor {
 public:
  Compositor(LONG cx, LONG cy, Pel background);

  // Takes the new stack of top-level windows (bottom first), recomposes what
  // changed and returns the changed desktop rectangles (clipped, merged).
  // A window counts as changed where its damage says, and wholly where it
  // appeared, disappeared, moved, changed size or surface, or changed place in
  // the stack; whatever it covered before is recomposed too.
  std::vector<RECTL> Update(std::vector<DisplayLayer> layers);

  // Recomposes the whole desktop, e.g. after the host lost the shown image.
  void RecomposeAll();

  const Surface &Desktop() const { return desktop_; }
  // The layer of a window as given in the last update, or nullptr.
  const DisplayLayer *Find(HWND hwnd) const;

 private:
  void Compose(const RECTL &rect);

  Surface desktop_;
  Pel background_;
  std::vector<DisplayLayer> layers_;
  std::vector<RECTL> rects_;  // each layer's desktop rectangle at the last update
};

// The desktop rectangle a layer covers (empty when invisible or without a surface).
RECTL LayerRect(const DisplayLayer &layer);

// Merges overlapping and touching rectangles so that no pel is composed twice
// without need; more than maxCount rectangles collapse into their bounding box.
std::vector<RECTL> MergeRects(std::vector<RECTL> rects, std::size_t maxCount = 32);

}  // namespace pm
