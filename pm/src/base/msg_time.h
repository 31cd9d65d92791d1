// The clock of message times, shared by the queues and by the display's input
// so that their times compare.
#pragma once

#include <pm/types.h>

namespace pm {

// Milliseconds on a monotonic clock.
ULONG CurrentMsgTime();

}  // namespace pm
