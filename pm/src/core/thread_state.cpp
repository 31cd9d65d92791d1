#include "core/thread_state.h"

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

}  // namespace pm
