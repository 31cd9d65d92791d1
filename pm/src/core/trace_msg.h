// The msg channel of the trace: one line for each message sent, posted or
// dispatched, with the window's class and the message by name.
#pragma once

#include "base/trace.h"

#include <pm/types.h>

namespace pm {

// how: "send", "post" or "dispatch"; refused where no window or queue took
// it. Any thread.
void TraceMessage(const char *how, bool refused, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
