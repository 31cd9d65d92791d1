// What a drawing call needs from its presentation space: the target it
// draws on now, and a raster over it in the current colour and mix.
#pragma once

#include "gpi/colors.h"
#include "gpi/ps.h"
#include "gpi/raster.h"

namespace pm {

class DrawContext {
 public:
  DrawContext(PresSpace &ps, Pel colour, LONG mix)
      : target_(CurrentTarget(ps)), raster_(target_, colour, mix, ps.damaged) {}
  explicit DrawContext(PresSpace &ps) : DrawContext(ps, ForegroundPel(ps.attrs), ps.attrs.mix) {}

  Raster &raster() { return raster_; }
  const DrawTarget &target() const { return target_; }

 private:
  DrawTarget target_;
  Raster raster_;
};

}  // namespace pm
