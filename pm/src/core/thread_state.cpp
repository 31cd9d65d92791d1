#include "core/thread_state.h"

#include "display/display.h"

namespace pm {

ThreadState::~ThreadState() {
  // A thread that ends without destroying its queue must not leave senders
  // waiting for it.
  if (queue) queue->Close();
}

ThreadState &CurrentThread() {
  thread_local ThreadState state;
  return state;
}

// Input events carry the display's clock; every other message uses the same.
ULONG CurrentMsgTime() { return DisplayTime(); }

}  // namespace pm
