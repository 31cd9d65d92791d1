// What the window system keeps per thread: its anchor block, its queue and
// the position and time of the message it last retrieved.
#pragma once

#include "core/msg_queue.h"

#include <pm/types.h>

#include <memory>

namespace pm {

struct ThreadState {
  HAB hab = NULLHANDLE;
  std::shared_ptr<MessageQueue> queue;
  POINTL lastMsgPos{0, 0};
  ULONG lastMsgTime = 0;
  int getMsgDepth = 0;  // nesting of message loops (WinGetMsg inside a dispatch)
  ~ThreadState();
};

ThreadState &CurrentThread();

// The calling thread's queue, or null.
inline MessageQueue *CurrentQueue() { return CurrentThread().queue.get(); }

// Milliseconds on a monotonic clock: message times.
ULONG CurrentMsgTime();

}  // namespace pm
