// Creating and destroying a thread's message queue.
#include "core/display_link.h"
#include "base/handle_table.h"
#include "core/queue_table.h"
#include "core/thread_state.h"
#include "core/window_tree.h"

#include <pm/win.h>

namespace pm {

namespace {

// The table owns this wrapper while the queue itself is shared, so removing the handle does not
// free a queue that a FindQueue caller still holds.
struct QueueRef {
  std::shared_ptr<MessageQueue> queue;
};

HandleTable<QueueRef, HandleKind::Queue> &Queues() {
  static HandleTable<QueueRef, HandleKind::Queue> table;
  return table;
}

}  // namespace

// The shared pointer is copied inside the visit, so the result stays usable after the table entry
// has gone.
std::shared_ptr<MessageQueue> FindQueue(HMQ hmq) {
  std::shared_ptr<MessageQueue> queue;
  Queues().Visit(hmq, [&](const QueueRef &ref) { queue = ref.queue; });
  return queue;
}

}  // namespace pm

using namespace pm;

HMQ WinCreateMsgQueue(HAB hab, LONG) {
  ThreadState &state = CurrentThread();
  if (hab == NULLHANDLE || hab != state.hab) return NULLHANDLE;
  if (state.queue) return NULLHANDLE;  // one queue per thread
  auto queue = std::make_shared<MessageQueue>(hab);
  auto ref = std::make_unique<QueueRef>();
  ref->queue = queue;
  HMQ hmq = Queues().Add(std::move(ref));
  // Nothing has been stored in the thread state yet, so after a failed Add the thread may simply
  // try again.
  if (hmq == NULLHANDLE) return NULLHANDLE;
  queue->SetHandle(hmq);
  state.queue = std::move(queue);
  return hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  ThreadState &state = CurrentThread();
  if (!state.queue || state.queue->Handle() != hmq) return FALSE;
  // The windows go while the queue is still open and reachable through the thread state, which
  // gives it up last.
  DestroyWindowsOfQueue(*state.queue);
  state.timers = TimerList();
  DetachDisplay(state);
  state.queue->Close();
  Queues().Remove(hmq);
  state.queue.reset();
  return TRUE;
}
