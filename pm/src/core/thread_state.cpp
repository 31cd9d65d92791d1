#include "core/thread_state.h"

#include <chrono>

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

ULONG CurrentMsgTime() {
  using namespace std::chrono;
  return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace pm
