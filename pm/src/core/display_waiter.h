// How the queue of the thread that runs the display waits: in the backend, so
// that host input ends the wait as well as posts from other threads.
#pragma once

#include "core/msg_queue.h"

#include <memory>

namespace pm {

std::unique_ptr<QueueWaiter> MakeDisplayWaiter();

}  // namespace pm
