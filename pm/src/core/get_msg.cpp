// WinGetMsg, WinPeekMsg and WinDispatchMsg.
#include "core/anchor.h"
#include "core/dispatch.h"
#include "core/thread_state.h"

#include <pm/win.h>

namespace pm {

namespace {

MessageQueue *QueueFor(HAB hab) {
  ThreadState &state = CurrentThread();
  if (!IsAnchorOfCurrentThread(hab) || !state.queue) return nullptr;
  return state.queue.get();
}

// A key leaving the queue is offered to the accelerator tables first: the
// window and, through the default procedure, its parents may turn it into a
// command in place.
void TranslateAccelerators(QMSG &qmsg) {
  if (qmsg.msg != WM_CHAR || qmsg.hwnd == NULLHANDLE) return;
  WinSendMsg(qmsg.hwnd, WM_TRANSLATEACCEL, MPFROMP(&qmsg), MPVOID);
}

}  // namespace

}  // namespace pm

using namespace pm;

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  if (!pqmsg) return FALSE;
  *pqmsg = QMSG{};
  if (!QueueFor(hab)) return FALSE;
  ThreadState &state = CurrentThread();
  MessageFilter filter{hwndFilter, msgFilterFirst, msgFilterLast};
  bool got = RetrieveMessage(state, filter, true, true, *pqmsg);
  // A queue that was closed under the loop ends it like WM_QUIT.
  if (!got) return FALSE;
  TranslateAccelerators(*pqmsg);
  return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  if (!pqmsg || !QueueFor(hab)) return FALSE;
  MessageFilter filter{hwndFilter, msgFilterFirst, msgFilterLast};
  QMSG message{};
  if (!RetrieveMessage(CurrentThread(), filter, (fl & PM_REMOVE) != 0, false, message)) return FALSE;
  if (fl & PM_REMOVE) TranslateAccelerators(message);
  *pqmsg = message;
  return TRUE;
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg) {
  if (!pqmsg || !IsAnchorOfCurrentThread(hab) || pqmsg->hwnd == NULLHANDLE) return nullptr;
  return CallWindowProc(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2, "dispatch");
}

BOOL WinQueryMsgPos(HAB hab, PPOINTL pptl) {
  if (!pptl || !IsAnchorOfCurrentThread(hab)) return FALSE;
  *pptl = CurrentThread().lastMsgPos;
  return TRUE;
}

ULONG WinQueryMsgTime(HAB hab) {
  if (!IsAnchorOfCurrentThread(hab)) return 0;
  return CurrentThread().lastMsgTime;
}
