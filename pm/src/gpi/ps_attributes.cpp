// Colour, mix and current-position attributes of a presentation space.
#include "gpi/colors.h"
#include "gpi/ps.h"

#include <pm/gpi.h>

namespace {

// Raster::Put paints plainly for a mix it does not know, so unknown values have to be turned away
// here.
bool MixValid(LONG mix) {
  switch (mix) {
    case FM_DEFAULT:
    case FM_OR:
    case FM_OVERPAINT:
    case FM_XOR:
    case FM_LEAVEALONE:
    case FM_AND:
    case FM_INVERT:
      return true;
    default:
      return false;
  }
}

// Background mixes are a smaller set: the OR, XOR, AND and invert modes are not accepted.
bool BackMixValid(LONG mix) { return mix == BM_DEFAULT || mix == BM_OVERPAINT || mix == BM_LEAVEALONE; }

}  // namespace

BOOL GpiSetColor(HPS hps, LONG lColor) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  // The colour is resolved only to test it against the current mode and table; a failure leaves
  // the old colour in place.
  if (!ps || !pm::ResolveColor(ps->attrs, lColor, pm::ColorRole::Foreground)) return FALSE;
  // Stores the value as given, not the resolved pel, so GpiQueryColor returns what was set.
  ps->attrs.color = lColor;
  return TRUE;
}

LONG GpiQueryColor(HPS hps) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  return ps ? ps->attrs.color : CLR_ERROR;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  // Tested in the background role, apart from the foreground test in GpiSetColor.
  if (!ps || !pm::ResolveColor(ps->attrs, lColor, pm::ColorRole::Background)) return FALSE;
  ps->attrs.backColor = lColor;
  return TRUE;
}

LONG GpiQueryBackColor(HPS hps) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  return ps ? ps->attrs.backColor : CLR_ERROR;
}

BOOL GpiSetMix(HPS hps, LONG lMixMode) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !MixValid(lMixMode)) return FALSE;
  ps->attrs.mix = lMixMode;
  return TRUE;
}

LONG GpiQueryMix(HPS hps) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  // A default is returned as FM_DEFAULT, not as the mix it stands for.
  return ps ? ps->attrs.mix : FM_ERROR;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !BackMixValid(lMixMode)) return FALSE;
  ps->attrs.backMix = lMixMode;
  return TRUE;
}

LONG GpiQueryBackMix(HPS hps) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  return ps ? ps->attrs.backMix : BM_ERROR;
}

BOOL GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !pptlPoint) return FALSE;
  // The position is part of attrs, so GpiSavePS and GpiRestorePS carry it along.
  ps->attrs.position = *pptlPoint;
  return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !pptlPoint) return FALSE;
  *pptlPoint = ps->attrs.position;
  return TRUE;
}
