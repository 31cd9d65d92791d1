#include "controls/clip_scope.h"

#include "base/region.h"

#include <vector>

namespace pm {

ClipScope::ClipScope(HPS hps, const RECTL &rcl) : hps_(hps) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps || ps->kind != PsKind::Surface) return;
  saved_ = ps->surfaceTarget;
  active_ = true;
  const RECTL onSurface = RectOffset(rcl, saved_.origin.x, saved_.origin.y);
  std::vector<RECTL> clip;
  if (!saved_.clipAll && !RectIsEmpty(rcl)) {
    if (saved_.clip.empty() && saved_.surface) {
      clip.push_back(RectIntersection(onSurface, RECTL{0, 0, saved_.surface->Width(), saved_.surface->Height()}));
    } else {
      for (const RECTL &c : saved_.clip) clip.push_back(RectIntersection(onSurface, c));
    }
    std::erase_if(clip, RectIsEmpty);
  }
  empty_ = clip.empty();
  SetSurfaceTarget(hps, saved_.surface, saved_.origin, std::move(clip), empty_);
}

ClipScope::~ClipScope() {
  if (active_) SetSurfaceTarget(hps_, saved_.surface, saved_.origin, saved_.clip, saved_.clipAll);
}

}  // namespace pm
