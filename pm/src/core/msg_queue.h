// A thread's message queue: posted messages in order, messages sent to it
// from other threads waiting for their turn, and the wake-up that ends the
// owner's wait. Posting and sending may come from any thread; taking only
// from the owner.
#pragma once

#include <pm/types.h>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace pm {

// How the owner thread of a queue waits and how others wake it. The default
// is a condition variable of the queue's own; the display replaces it for the
// thread that runs the display, so that host input also ends the wait.
class QueueWaiter {
 public:
  virtual ~QueueWaiter() = default;
  // Waits until Wake() or the timeout (milliseconds, negative: no limit).
  // A Wake() that came before the wait makes it return at once.
  virtual void Wait(LONG timeoutMs) = 0;
  virtual void Wake() = 0;
};

std::unique_ptr<QueueWaiter> MakeConditionWaiter();

// A message sent from another thread, waiting in the receiver's queue. The
// sender keeps it alive until done is set.
struct CrossThreadSend {
  HWND hwnd = NULLHANDLE;
  ULONG msg = 0;
  MPARAM mp1 = MPVOID;
  MPARAM mp2 = MPVOID;
  MRESULT result = nullptr;
  std::atomic<bool> done{false};
  // Woken when done is set: the sender's own queue, or the condition below
  // when the sender has no queue.
  std::shared_ptr<class MessageQueue> replyQueue;
  std::mutex mutex;
  std::condition_variable cv;
};

// Which posted messages a retrieval accepts: a window (NULLHANDLE for any)
// and a range of message numbers (0, 0 for all). WM_QUIT passes any range.
struct MessageFilter {
  HWND hwnd = NULLHANDLE;
  ULONG first = 0;
  ULONG last = 0;
  bool Accepts(const QMSG &m) const;
};

class MessageQueue {
 public:
  explicit MessageQueue(HAB hab);
  ~MessageQueue();
  MessageQueue(const MessageQueue &) = delete;
  MessageQueue &operator=(const MessageQueue &) = delete;

  HMQ Handle() const { return hmq_.load(std::memory_order_acquire); }
  void SetHandle(HMQ hmq) { hmq_.store(hmq, std::memory_order_release); }
  HAB Anchor() const { return hab_; }
  std::thread::id Owner() const { return owner_; }

  // Any thread. Appends and wakes the owner; false once the queue is closed.
  bool Post(const QMSG &message);
  // Owner only. Puts the message before every posted one that is younger,
  // so that it keeps its place in time (timers that fell due earlier).
  bool PostInTimeOrder(const QMSG &message);
  // Any thread. Hands a send to the owner; false once the queue is closed.
  bool Send(CrossThreadSend *send);
  // Any thread: ends the owner's current or next wait.
  void Wake();

  // Owner only. The oldest posted message that the filter accepts; removed
  // when remove is true.
  bool TakePosted(const MessageFilter &filter, bool remove, QMSG &out);
  // Owner only. The oldest waiting cross-thread send, or nullptr.
  CrossThreadSend *TakeSend();
  bool HasPosted() const;
  // Counts the posts so far; a waiter passes the count it has seen, so that a
  // post that came after its last look ends the wait at once.
  std::uint64_t PostSerial() const;
  // Owner only: waits for a post after seenSerial, a send or a wake-up
  // (milliseconds, negative: no limit).
  void Wait(LONG timeoutMs, std::uint64_t seenSerial);
  void SetWaiter(std::unique_ptr<QueueWaiter> waiter);

  // Owner only: drops the posted messages that match.
  template <typename Match>
  void DropIf(Match &&match) {
    std::lock_guard lock(mutex_);
    std::erase_if(posted_, match);
  }

  // Closes the queue: later posts and sends fail, waiting senders are released
  // with a zero result.
  void Close();
  bool Closed() const;

  // Number of posted messages held (for tests and benchmarks).
  std::size_t PostedCount() const;

 private:
  std::atomic<HMQ> hmq_{NULLHANDLE};
  HAB hab_;
  std::thread::id owner_;
  mutable std::mutex mutex_;
  std::deque<QMSG> posted_;
  std::deque<CrossThreadSend *> sends_;
  bool closed_ = false;
  // Written under mutex_, read without it on the owner's fast path.
  std::atomic<std::uint64_t> postSerial_{0};
  std::atomic<std::size_t> sendCount_{0};
  bool waiting_ = false;  // the owner is in Wait (guarded by mutex_)
  std::shared_ptr<QueueWaiter> waiter_;
};

// Completes a cross-thread send and wakes its sender.
void CompleteSend(CrossThreadSend &send, MRESULT result);

}  // namespace pm
