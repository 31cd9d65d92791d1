// Bevelled frames that make a rectangle look raised or sunken, drawn in the
// system's button colours.
#pragma once

#include <pm/gpi.h>

// Draws the ring of depth sSizeShadow just inside *ptlRect: FALSE raised (light
// top and left, dark bottom and right), TRUE sunken. The inside is left alone and
// the presentation space's attributes are the same afterwards.
void Draw3DFrame(HPS hps, PRECTL ptlRect, BOOL fIn, SHORT sSizeShadow);
