#include "core/dispatch.h"

#include "base/msg_time.h"
#include "core/display_link.h"
#include "core/paint.h"
#include "core/trace_msg.h"
#include "core/window_table.h"
#include "display/display.h"

#include <pm/win.h>

namespace pm {

MRESULT CallWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, const char *traceAs) {
  Window *window = FindRealWindow(hwnd);
  const bool callable = window && window->proc && window->queue->Owner() == std::this_thread::get_id();
  if (traceAs && TraceOn(TraceChannel::Msg)) TraceMessage(traceAs, !callable, hwnd, msg, mp1, mp2);
  if (!callable) return nullptr;
  PFNWP proc = window->proc;
  ThreadState &state = CurrentThread();
  ++state.procDepth;
  MRESULT result = proc(hwnd, msg, mp1, mp2);
  --state.procDepth;
  return result;
}

bool SentByDefaultProcedure() {
  const ThreadState &state = CurrentThread();
  return state.defaultProcDepth >= 0 && state.defaultProcDepth == state.procDepth - 1;
}

void HandleIncomingSends(MessageQueue &queue) {
  while (CrossThreadSend *send = queue.TakeSend()) {
    MRESULT result = CallWindowProc(send->hwnd, send->msg, send->mp1, send->mp2, nullptr);
    CompleteSend(*send, result);
  }
}

namespace {

constexpr auto kBusyPresentInterval = std::chrono::milliseconds(20);
// A change is shown at once when nothing was shown for a frame: a key after a
// pause is answered in the frame it was pressed in. What changes again within
// the frame of a change shown is held to the frame's end and shown together
// with everything else that changed by then. A window that appears or goes is
// shown at once: that is what a person waits for.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);

// Offers the windows to the display; only a pass that shows something starts a frame.
void Present(ThreadState &state) {
  const TimerList::Clock::time_point now = TimerList::Clock::now();
  state.lastOffer = now;
  if (PresentTopLevels(state)) state.lastPresent = now;
}

// WM_PAINT is made, not queued: it comes when nothing else is waiting.
bool TakePaint(ThreadState &state, const MessageFilter &filter, QMSG &out) {
  QMSG probe{NULLHANDLE, WM_PAINT, MPVOID, MPVOID, 0, POINTL{0, 0}, 0};
  if (!MessageFilter{NULLHANDLE, filter.first, filter.last}.Accepts(probe)) return false;
  HWND hwnd = NextWindowToPaint(state);
  if (hwnd == NULLHANDLE || (filter.hwnd != NULLHANDLE && filter.hwnd != hwnd)) return false;
  out = QMSG{hwnd, WM_PAINT, MPVOID, MPVOID, CurrentMsgTime(), state.lastMsgPos, 0};
  return true;
}

}  // namespace

bool RetrieveMessage(ThreadState &state, const MessageFilter &filter, bool remove, bool wait, QMSG &out) {
  MessageQueue &queue = *state.queue;
  for (;;) {
    std::uint64_t serial = queue.PostSerial();
    HandleIncomingSends(queue);
    bool display = IsDisplayThread(state);
    if (display || !state.timers.Empty()) {
      TimerList::Clock::time_point now = TimerList::Clock::now();
      state.timers.PostDue(queue, now);
      // A thread kept busy by posts still shows what it draws, a frame at a
      // time; but only once a first frame was shown with every window painted,
      // so that no window appears before its first WM_PAINT.
      // So do the display's watches (the accessibility bridge tells a growing progress bar).
      if (display && state.lastOffer != TimerList::Clock::time_point{} && now - state.lastOffer >= kBusyPresentInterval) {
        Present(state);
        DisplayServeWatch();
      }
    }
    if (queue.TakePosted(filter, remove, out)) {
      if (remove && out.msg == WM_TIMER) state.timers.Delivered(out.hwnd, LONGFROMMP(out.mp1));
      state.lastMsgPos = out.ptl;
      state.lastMsgTime = out.time;
      return true;
    }
    // One input event at a time, once the messages before it are handled.
    if (display && DeliverNextInput(state)) continue;
    if (TakePaint(state, filter, out)) {
      state.lastMsgTime = out.time;
      return true;
    }
    if (display && wait && DisplayNotReadyYet() && !queue.Closed()) {
      // The first picture waits for the host's display, the messages do not: a
      // window that is done by then (the start-up dialog's loader finished)
      // is never shown at all.
      queue.Wait(state.timers.MillisecondsToNext(TimerList::Clock::now()), serial);
      continue;
    }
    if (display) {
      const TimerList::Clock::time_point now = TimerList::Clock::now();
      if (wait && now - state.lastPresent < kFrameInterval && TopLevelsChanged(state) &&
          !ShownTopLevelsChanged(state)) {
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(kFrameInterval - (now - state.lastPresent));
        LONG timeout = static_cast<LONG>(rest.count());
        const LONG timer = state.timers.MillisecondsToNext(now);
        if (timer >= 0 && timer < timeout) timeout = timer;
        if (!queue.Closed()) {
          queue.Wait(timeout, serial);
          continue;
        }
      }
      Present(state);
      if (NextWindowToPaint(state) == NULLHANDLE && DisplayWantsEnd(state)) {
        // A snapshot run ends here, as if the program were closed.
        queue.Post(QMSG{NULLHANDLE, WM_QUIT, MPVOID, MPVOID, CurrentMsgTime(), POINTL{0, 0}, 0});
        continue;
      }
    }
    if (!wait || queue.Closed()) return false;
    queue.Wait(state.timers.MillisecondsToNext(TimerList::Clock::now()), serial);
  }
}

}  // namespace pm
