// The layout settings before the first data file and after the last one.
#pragma once

#include <pm/types.h>

// The defaults that data files override: title, fonts, page template and the
// size limits in percent of the screen. Also empties the icon cache.
void SetWindowDefaults();

// After the last data file: brings Width and Height into their limits (a value
// outside them becomes the minimum), then turns the percentages into pixels of
// the ScreenX by ScreenY screen and centres the frame.
void FinishWindowSize();
