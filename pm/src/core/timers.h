// The timers of one thread. They are checked whenever the thread looks for a
// message; a due timer queues WM_TIMER unless one is already waiting.
#pragma once

#include "core/msg_queue.h"

#include <pm/types.h>

#include <chrono>
#include <vector>

namespace pm {

class TimerList {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts or restarts (hwnd, id).
  void Start(HWND hwnd, ULONG id, ULONG periodMs);
  bool Stop(HWND hwnd, ULONG id);
  void StopAllOf(HWND hwnd);
  bool Has(HWND hwnd, ULONG id) const;
  bool Empty() const { return timers_.empty(); }
  // An id for a timer without a window that no running one uses.
  ULONG FreeId() const;

  // Queues WM_TIMER for every due timer that has none waiting.
  void PostDue(MessageQueue &queue, Clock::time_point now);
  // The WM_TIMER of (hwnd, id) has left the queue.
  void Delivered(HWND hwnd, ULONG id);
  // Milliseconds until the next timer that can queue a message; -1 for none.
  LONG MillisecondsToNext(Clock::time_point now) const;

 private:
  struct Timer {
    HWND hwnd;
    ULONG id;
    Clock::duration period;
    Clock::time_point due;
    bool queued;
  };
  std::vector<Timer> timers_;
};

}  // namespace pm
