/*
 * Swaps a surface's clip list for its overlap with one rectangle, and puts the saved target back
 * on destruction; nested scopes must therefore end in reverse order.
 */
#include "controls/clip_scope.h"

#include <algorithm>
#include <vector>

namespace pm {

namespace {

RECTL Intersect(const RECTL &a, const RECTL &b) {
  return RECTL{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
               std::min(a.yTop, b.yTop)};
}

bool IsEmpty(const RECTL &r) { return r.xLeft >= r.xRight || r.yBottom >= r.yTop; }

}  // namespace

ClipScope::ClipScope(HPS hps, const RECTL &rcl) : hps_(hps) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps || ps->kind != PsKind::Surface) return;
  saved_ = ps->surfaceTarget;
  active_ = true;
  RECTL onSurface{rcl.xLeft + saved_.origin.x, rcl.yBottom + saved_.origin.y, rcl.xRight + saved_.origin.x,
                  rcl.yTop + saved_.origin.y};
  std::vector<RECTL> clip;
  if (!saved_.clipAll && !IsEmpty(rcl)) {
    // An empty list without clipAll means the whole surface is open, so its bounds serve as the
    // clip.
    if (saved_.clip.empty() && saved_.surface) {
      clip.push_back(Intersect(onSurface, RECTL{0, 0, saved_.surface->Width(), saved_.surface->Height()}));
    } else {
      for (const RECTL &c : saved_.clip) clip.push_back(Intersect(onSurface, c));
    }
    std::erase_if(clip, IsEmpty);
  }
  // When no overlap is left, clipAll has to be set, since an empty list alone would open the whole
  // surface.
  empty_ = clip.empty();
  SetSurfaceTarget(hps, saved_.surface, saved_.origin, std::move(clip), empty_);
}

ClipScope::~ClipScope() {
  if (active_) SetSurfaceTarget(hps_, saved_.surface, saved_.origin, saved_.clip, saved_.clipAll);
}

}  // namespace pm
