// A wake-up that is never lost: Wake() before Wait() makes the next Wait()
// return at once. The default waiter of message queues, the headless display
// and the no-display fallback wait on it.
#pragma once

#include <pm/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pm {

class WakeSignal {
 public:
  // Any thread.
  void Wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    cv_.notify_one();
  }

  // Waits until woken or timeoutMs passes (negative: no limit); consumes the wake-up.
  // Returns true when woken.
  bool Wait(LONG timeoutMs) {
    std::unique_lock lock(mutex_);
    if (timeoutMs < 0) {
      cv_.wait(lock, [this] { return woken_; });
    } else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return woken_; })) {
      return false;
    }
    woken_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
};

}  // namespace pm
