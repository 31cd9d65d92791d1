/*
 * Narrows a steady clock's millisecond count to ULONG, so times wrap around.
 */
#include "base/msg_time.h"

#include <chrono>

namespace pm {

ULONG CurrentMsgTime() {
  using namespace std::chrono;
  return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace pm
