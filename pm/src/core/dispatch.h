// Calling window procedures, and the pieces of message retrieval shared by
// WinGetMsg, WinPeekMsg and the waits of WinSendMsg.
#pragma once

#include "core/msg_queue.h"
#include "core/thread_state.h"

#include <pm/types.h>

namespace pm {

// Calls the window's procedure on the calling thread; 0 when the window is not
// live or belongs to another thread.
MRESULT CallWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Handles every message that other threads have sent to this queue so far.
void HandleIncomingSends(MessageQueue &queue);

// The next message for WinGetMsg (wait true) or WinPeekMsg (wait false).
bool RetrieveMessage(ThreadState &state, const MessageFilter &filter, bool remove, bool wait, QMSG &out);

}  // namespace pm
