// Anchor blocks: one per thread that asked for one.
#pragma once

#include <pm/types.h>

#include <thread>

namespace pm {

struct AnchorBlock {
  std::thread::id thread;
};

// True when hab is the anchor block of the calling thread.
bool IsAnchorOfCurrentThread(HAB hab);

}  // namespace pm
