// Saving and restoring the attributes of a presentation space.
#include "gpi/ps.h"

#include <pm/gpi.h>

LONG GpiSavePS(HPS hps) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps) return 0;
  ps->saved.push_back(ps->attrs);
  // The id is the new depth: the first save returns 1, which leaves 0 for failure.
  return static_cast<LONG>(ps->saved.size());
}

BOOL GpiRestorePS(HPS hps, LONG lPSid) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || lPSid == 0) return FALSE;
  LONG depth = static_cast<LONG>(ps->saved.size());
  // A negative id counts back from the newest save: with three saved, -1 gives 3 and -3 gives 1.
  LONG target = lPSid > 0 ? lPSid : depth + 1 + lPSid;
  if (target < 1 || target > depth) return FALSE;
  ps->attrs = std::move(ps->saved[static_cast<std::size_t>(target - 1)]);
  // Drops the restored entry and all later ones.
  ps->saved.resize(static_cast<std::size_t>(target - 1));
  return TRUE;
}
