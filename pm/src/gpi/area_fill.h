// Filling closed figures: every pel whose centre lies inside by the
// alternate (even-odd) or winding rule, and every pel of the outline.
#pragma once

#include "gpi/raster.h"

#include <pm/types.h>

#include <span>
#include <vector>

namespace pm {

// Each figure is closed from its last vertex back to its first.
void FillFigures(Raster &raster, std::span<const std::vector<POINTL>> figures, bool winding);

}  // namespace pm
