// The table of live message queues, by HMQ.
#pragma once

#include "core/msg_queue.h"

#include <pm/types.h>

#include <memory>

namespace pm {

// Any thread: the queue of a handle, or null.
std::shared_ptr<MessageQueue> FindQueue(HMQ hmq);

}  // namespace pm
