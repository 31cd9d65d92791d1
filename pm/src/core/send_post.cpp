// WinSendMsg and the posting calls. Sending to a window of the calling thread
// calls its procedure; sending to another thread's window hands the message to
// that thread and waits, handling what is sent to the caller meanwhile, so two
// threads that send to each other do not lock up.
#include "base/msg_time.h"
#include "core/dispatch.h"
#include "core/display_link.h"
#include "core/pointer_pos.h"
#include "core/queue_table.h"
#include "core/thread_state.h"
#include "core/trace_msg.h"
#include "core/window_table.h"

#include <pm/win.h>

namespace pm {

namespace {

MRESULT SendAcrossThreads(MessageQueue &target, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CrossThreadSend send;
  send.hwnd = hwnd;
  send.msg = msg;
  send.mp1 = mp1;
  send.mp2 = mp2;
  ThreadState &state = CurrentThread();
  send.replyQueue = state.queue;
  if (!target.Send(&send)) return nullptr;
  if (state.queue) {
    MessageQueue &own = *state.queue;
    while (!send.done.load(std::memory_order_acquire)) {
      std::uint64_t serial = own.PostSerial();
      HandleIncomingSends(own);
      // Host input would end every wait at once; queue it for later instead.
      if (IsDisplayThread(state)) PumpDisplayInput(state);
      if (send.done.load(std::memory_order_acquire)) break;
      own.Wait(-1, serial);
    }
  } else {
    std::unique_lock lock(send.mutex);
    send.cv.wait(lock, [&] { return send.done.load(std::memory_order_acquire); });
  }
  return send.result;
}

bool PostTo(MessageQueue &queue, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QMSG message{hwnd, msg, mp1, mp2, CurrentMsgTime(), PointerPosition(), 0};
  return queue.Post(message);
}

}  // namespace

}  // namespace pm

using namespace pm;

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<MessageQueue> queue = QueueOfWindow(hwnd);
  if (queue && queue->Owner() == std::this_thread::get_id()) return CallWindowProc(hwnd, msg, mp1, mp2);
  if (TraceOn(TraceChannel::Msg)) TraceMessage("send", !queue, hwnd, msg, mp1, mp2);
  if (!queue) return nullptr;
  return SendAcrossThreads(*queue, hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<MessageQueue> queue = hwnd == NULLHANDLE ? CurrentThread().queue : QueueOfWindow(hwnd);
  // Before the post: the receiver may dispatch it before this thread goes on.
  if (TraceOn(TraceChannel::Msg)) TraceMessage("post", !queue, hwnd, msg, mp1, mp2);
  if (!queue) return FALSE;
  return PostTo(*queue, hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<MessageQueue> queue = FindQueue(hmq);
  if (TraceOn(TraceChannel::Msg)) TraceMessage("post", !queue, NULLHANDLE, msg, mp1, mp2);
  if (!queue) return FALSE;
  return PostTo(*queue, NULLHANDLE, msg, mp1, mp2) ? TRUE : FALSE;
}
