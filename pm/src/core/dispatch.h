// Calling window procedures, and the pieces of message retrieval shared by
// WinGetMsg, WinPeekMsg and the waits of WinSendMsg.
#pragma once

#include "core/msg_queue.h"
#include "core/thread_state.h"

#include <pm/types.h>

namespace pm {

// Calls the window's procedure on the calling thread; 0 when the window is not
// live or belongs to another thread. The trace counts the call as traceAs
// ("send" or "dispatch"); nullptr where the sender traced it already.
MRESULT CallWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, const char *traceAs = "send");

// For a window procedure: whether the message it is handling was sent by the
// default window procedure of the procedure that sent it (a key handed on to
// the owner, WM_SIZE after WM_WINDOWPOSCHANGED).
bool SentByDefaultProcedure();

// Handles every message that other threads have sent to this queue so far.
void HandleIncomingSends(MessageQueue &queue);

// The next message for WinGetMsg (wait true) or WinPeekMsg (wait false).
bool RetrieveMessage(ThreadState &state, const MessageFilter &filter, bool remove, bool wait, QMSG &out);

}  // namespace pm
