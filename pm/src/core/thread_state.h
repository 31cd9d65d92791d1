// What the window system keeps per thread: its anchor block, its queue and
// the position and time of the message it last retrieved.
#pragma once

#include "core/msg_queue.h"
#include "core/timers.h"

#include <pm/types.h>

#include <memory>

namespace pm {

struct ThreadState {
  HAB hab = NULLHANDLE;
  std::shared_ptr<MessageQueue> queue;
  POINTL lastMsgPos{0, 0};
  ULONG lastMsgTime = 0;
  int procDepth = 0;          // window procedures running on this thread
  int defaultProcDepth = -1;  // procDepth of the innermost WinDefWindowProc running, or -1
  bool paintPending = false;  // some window of the thread may have an update region
  TimerList timers;
  TimerList::Clock::time_point lastOffer{};    // when the display was last offered the windows
  TimerList::Clock::time_point lastPresent{};  // when it was last given something to show
  ~ThreadState();
};

ThreadState &CurrentThread();

}  // namespace pm
