// The headless display: the desktop lives in memory only. Tests drive the
// window system through this small API: they inject input as a user would give
// it and look at what was shown. PNGs of the desktop or of one window come
// from display.h, with either backend.
#pragma once

#include "display/backend.h"

#include <pm/types.h>

#include <string>
#include <vector>

namespace pm {

// Queues an input event for the thread that runs the display and wakes it.
// Any thread. An event with time 0 is stamped with the current time. False
// when the headless display is not the one open.
bool HeadlessInject(const InputEvent &event);

// Conveniences over HeadlessInject, in desktop coordinates.
bool HeadlessMouseMove(LONG x, LONG y);
bool HeadlessClick(LONG x, LONG y, int button = 1);  // down and up
bool HeadlessKey(USHORT virtualKey, ULONG character = 0);  // down and up
// The wheel turned at a point: WHEEL_DELTA a notch, positive away from the user.
bool HeadlessWheel(LONG x, LONG y, LONG delta);
bool HeadlessText(const char *utf8);  // one Char event per character

// The desktop rectangles the last Present showed (empty when none yet).
std::vector<RECTL> HeadlessLastPresented();
// How many times Present was called since the display opened.
std::size_t HeadlessPresentCount();

}  // namespace pm
