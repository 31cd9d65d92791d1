// The display channel of the trace: which driver started, each event a
// driver hands up, and each picture given to it.
#pragma once

#include "base/trace.h"
#include "display/backend.h"

#include <cstddef>

namespace pm {

void TraceDriverStarted(const char *driver, SIZEL desktop, bool hostWindows);
void TraceDriverEvent(const char *driver, const InputEvent &event);
void TraceDriverPresent(const char *driver, std::size_t layers, std::size_t rects);

}  // namespace pm
