// Narrowing a window presentation space to one rectangle while a piece of a
// control is drawn, so that nothing drawn there reaches its neighbours.
#pragma once

#include "gpi/ps.h"

#include <pm/types.h>

namespace pm {

// Clips hps to rcl (window coordinates) for as long as it lives, within the
// clip it had, then gives the presentation space its clip back.
class ClipScope {
 public:
  ClipScope(HPS hps, const RECTL &rcl);
  ~ClipScope();
  ClipScope(const ClipScope &) = delete;
  ClipScope &operator=(const ClipScope &) = delete;

  // Nothing of the rectangle is open to drawing.
  bool Empty() const { return active_ && empty_; }

 private:
  HPS hps_;
  DrawTarget saved_;
  bool active_ = false;
  bool empty_ = false;
};

}  // namespace pm
