/*
 * Carries posted messages and cross-thread sends to a queue's owner under one mutex, and ends the
 * owner's wait through a replaceable waiter. The owner must read PostSerial before it looks for
 * work and hand that count to Wait, which returns at once if a post came in between. A send taken
 * from the queue is answered through CompleteSend, and so are those still waiting when Close runs.
 * Waiters are called outside the lock, through a shared_ptr copy that keeps them alive if
 * SetWaiter replaces them.
 */
#include "base/wake_signal.h"
#include "core/msg_queue.h"

#include <pm/win.h>

namespace pm {

namespace {

class ConditionWaiter final : public QueueWaiter {
 public:
  void Wait(LONG timeoutMs) override { signal_.Wait(timeoutMs); }
  void Wake() override { signal_.Wake(); }

 private:
  WakeSignal signal_;
};

}  // namespace

std::unique_ptr<QueueWaiter> MakeConditionWaiter() { return std::make_unique<ConditionWaiter>(); }

bool MessageFilter::Accepts(const QMSG &m) const {
  // The window is tested before WM_QUIT, so a filter for one window still refuses a WM_QUIT that
  // carries another handle.
  if (hwnd != NULLHANDLE && m.hwnd != hwnd) return false;
  if (m.msg == WM_QUIT) return true;
  if (first == 0 && last == 0) return true;
  // A range whose first is above its last selects everything outside it.
  if (first <= last) return m.msg >= first && m.msg <= last;
  return m.msg >= first || m.msg <= last;
}

MessageQueue::MessageQueue(HAB hab)
    : hab_(hab), owner_(std::this_thread::get_id()), waiter_(MakeConditionWaiter()) {}

MessageQueue::~MessageQueue() { Close(); }

bool MessageQueue::Post(const QMSG &message) {
  std::shared_ptr<QueueWaiter> wake;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    posted_.push_back(message);
    postSerial_.fetch_add(1, std::memory_order_release);
    // When waiting_ is not set no wake is needed: the raised serial makes the next Wait return.
    if (waiting_) wake = waiter_;
  }
  if (wake) wake->Wake();
  return true;
}

bool MessageQueue::PostInTimeOrder(const QMSG &message) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  // Searching from the newest end, it stops at an equal time: 20 put into 10, 20, 30 lands between
  // 20 and 30.
  auto it = posted_.end();
  // Times wrap after 49 days: compare by signed difference.
  while (it != posted_.begin() && static_cast<std::int32_t>(std::prev(it)->time - message.time) > 0) --it;
  posted_.insert(it, message);
  postSerial_.fetch_add(1, std::memory_order_release);
  return true;
}

bool MessageQueue::Send(CrossThreadSend *send) {
  std::shared_ptr<QueueWaiter> wake;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    sends_.push_back(send);
    sendCount_.store(sends_.size(), std::memory_order_release);
    wake = waiter_;
  }
  wake->Wake();
  return true;
}

void MessageQueue::Wake() {
  std::shared_ptr<QueueWaiter> wake;
  {
    std::lock_guard lock(mutex_);
    wake = waiter_;
  }
  wake->Wake();
}

bool MessageQueue::TakePosted(const MessageFilter &filter, bool remove, QMSG &out) {
  std::lock_guard lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!filter.Accepts(*it)) continue;
    out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

CrossThreadSend *MessageQueue::TakeSend() {
  // Sends are rare: most looks at the queue find none without locking.
  if (sendCount_.load(std::memory_order_acquire) == 0) return nullptr;
  std::lock_guard lock(mutex_);
  if (sends_.empty()) return nullptr;
  CrossThreadSend *send = sends_.front();
  sends_.pop_front();
  sendCount_.store(sends_.size(), std::memory_order_release);
  return send;
}

bool MessageQueue::HasPosted() const {
  std::lock_guard lock(mutex_);
  return !posted_.empty();
}

std::uint64_t MessageQueue::PostSerial() const { return postSerial_.load(std::memory_order_acquire); }

void MessageQueue::Wait(LONG timeoutMs, std::uint64_t seenSerial) {
  std::shared_ptr<QueueWaiter> waiter;
  {
    std::lock_guard lock(mutex_);
    // Post changes the serial under this same mutex, so it either comes before this test and is
    // seen, or finds waiting_ set and wakes the waiter.
    if (!sends_.empty() || closed_ || postSerial_.load(std::memory_order_relaxed) != seenSerial) return;
    waiting_ = true;
    waiter = waiter_;
  }
  waiter->Wait(timeoutMs);
  std::lock_guard lock(mutex_);
  waiting_ = false;
}

void MessageQueue::SetWaiter(std::unique_ptr<QueueWaiter> waiter) {
  std::lock_guard lock(mutex_);
  waiter_ = waiter ? std::shared_ptr<QueueWaiter>(std::move(waiter)) : std::shared_ptr<QueueWaiter>(MakeConditionWaiter());
}

void MessageQueue::Close() {
  std::deque<CrossThreadSend *> pending;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    // The sends are moved out and completed after unlocking, because CompleteSend may lock the
    // mutex of a reply queue.
    pending.swap(sends_);
    sendCount_.store(0, std::memory_order_release);
    posted_.clear();
    posted_.shrink_to_fit();
  }
  for (CrossThreadSend *send : pending) CompleteSend(*send, nullptr);
}

bool MessageQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::size_t MessageQueue::PostedCount() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

void CompleteSend(CrossThreadSend &send, MRESULT result) {
  // Once done is seen the sender may return and free the record: touch nothing after.
  std::shared_ptr<MessageQueue> reply = send.replyQueue;
  if (reply) {
    send.result = result;
    send.done.store(true, std::memory_order_release);
    reply->Wake();
    return;
  }
  // Notifying under the lock keeps a sender that waits on cv with this mutex from going on and
  // destroying cv before notify_one has run.
  std::lock_guard lock(send.mutex);
  send.result = result;
  send.done.store(true, std::memory_order_release);
  send.cv.notify_one();
}

}  // namespace pm
