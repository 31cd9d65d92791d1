#include "core/dispatch.h"

#include "core/window_table.h"

#include <pm/win.h>

namespace pm {

MRESULT CallWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window *window = FindRealWindow(hwnd);
  if (!window || !window->proc) return nullptr;
  if (window->queue->Owner() != std::this_thread::get_id()) return nullptr;
  PFNWP proc = window->proc;
  return proc(hwnd, msg, mp1, mp2);
}

void HandleIncomingSends(MessageQueue &queue) {
  while (CrossThreadSend *send = queue.TakeSend()) {
    MRESULT result = CallWindowProc(send->hwnd, send->msg, send->mp1, send->mp2);
    CompleteSend(*send, result);
  }
}

bool RetrieveMessage(ThreadState &state, const MessageFilter &filter, bool remove, bool wait, QMSG &out) {
  MessageQueue &queue = *state.queue;
  for (;;) {
    std::uint64_t serial = queue.PostSerial();
    HandleIncomingSends(queue);
    if (queue.TakePosted(filter, remove, out)) {
      state.lastMsgPos = out.ptl;
      state.lastMsgTime = out.time;
      return true;
    }
    if (!wait || queue.Closed()) return false;
    queue.Wait(-1, serial);
  }
}

}  // namespace pm
