/*
 * Keeps one thread's timers in a vector and turns those that fall due into WM_TIMER messages on
 * its queue. WinStartTimer and WinStopTimer work on the calling thread's own list, so no lock is
 * taken. PostDue sets a timer's queued flag and Delivered clears it; in between, the timer posts
 * nothing and does not shorten the wait from MillisecondsToNext.
 */
#include "core/timers.h"

#include "base/msg_time.h"
#include "core/anchor.h"
#include "core/thread_state.h"
#include "core/window_table.h"

#include <pm/win.h>

#include <algorithm>

namespace pm {

void TimerList::Start(HWND hwnd, ULONG id, ULONG periodMs) {
  Clock::duration period = std::chrono::milliseconds(periodMs);
  Clock::time_point due = Clock::now() + period;
  // A restart leaves the queued flag alone, so a WM_TIMER still waiting is not joined by a second
  // one.
  for (Timer &t : timers_) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = period;
      t.due = due;
      return;
    }
  }
  timers_.push_back(Timer{hwnd, id, period, due, false});
}

bool TimerList::Stop(HWND hwnd, ULONG id) {
  return std::erase_if(timers_, [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerList::StopAllOf(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer &t) { return t.hwnd == hwnd; });
}

bool TimerList::Has(HWND hwnd, ULONG id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
}

// Tries the ids from just above TID_USERMAX up to 0xFFFF and gives 0 when all are taken.
ULONG TimerList::FreeId() const {
  for (ULONG id = TID_USERMAX + 1; id <= 0xFFFF; ++id) {
    if (!Has(NULLHANDLE, id)) return id;
  }
  return 0;
}

void TimerList::PostDue(MessageQueue &queue, Clock::time_point now) {
  for (Timer &t : timers_) {
    if (t.queued || t.due > now) continue;
    // Stamped with the time it fell due, so that it goes before what was posted after.
    auto late = std::chrono::duration_cast<std::chrono::milliseconds>(now - t.due).count();
    // Only the lateness is carried over from the steady clock: 30 ms late at message time 1000
    // gives 970.
    ULONG dueTime = CurrentMsgTime() - static_cast<ULONG>(late);
    QMSG message{t.hwnd, WM_TIMER, MPFROMLONG(t.id), MPVOID, dueTime, POINTL{0, 0}, 0};
    // When the queue refuses the message, this timer stays due and unqueued, so a later call tries
    // it again.
    if (!queue.PostInTimeOrder(message)) return;
    t.queued = true;
    // The next period counts from now: a late timer does not catch up.
    t.due = now + t.period;
  }
}

void TimerList::Delivered(HWND hwnd, ULONG id) {
  for (Timer &t : timers_) {
    if (t.hwnd == hwnd && t.id == id) t.queued = false;
  }
}

LONG TimerList::MillisecondsToNext(Clock::time_point now) const {
  LONG best = -1;
  for (const Timer &t : timers_) {
    if (t.queued) continue;
    // Rounded up, since a wait of 0 with 0.4 ms left would end before the timer is due. An overdue
    // timer gives 0.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(t.due - now).count();
    LONG ms = static_cast<LONG>(std::clamp<long long>(wait, 0, 0x7FFFFFFF));
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

}  // namespace pm

using namespace pm;

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  ThreadState &state = CurrentThread();
  if (!IsAnchorOfCurrentThread(hab) || !state.queue) return 0;
  if (hwnd != NULLHANDLE) {
    Window *w = FindRealWindow(hwnd);
    if (!w || w->queue != state.queue || idTimer > 0xFFFF) return 0;
    state.timers.Start(hwnd, idTimer, dtTimeout);
    // Id 0 is valid for a window's timer, so TRUE stands in for it: a result of 0 means failure.
    return idTimer != 0 ? idTimer : TRUE;
  }
  // Without a window the caller's id counts only if such a timer is running, which is then
  // restarted; otherwise a free id is chosen.
  if (idTimer == 0 || !state.timers.Has(NULLHANDLE, idTimer)) idTimer = state.timers.FreeId();
  if (idTimer == 0) return 0;
  state.timers.Start(NULLHANDLE, idTimer, dtTimeout);
  return idTimer;
}

BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG ulTimer) {
  ThreadState &state = CurrentThread();
  if (!IsAnchorOfCurrentThread(hab) || !state.queue) return FALSE;
  if (!state.timers.Stop(hwnd, ulTimer)) return FALSE;
  // A WM_TIMER already queued for it goes too.
  state.queue->DropIf([&](const QMSG &m) {
    return m.msg == WM_TIMER && m.hwnd == hwnd && LONGFROMMP(m.mp1) == ulTimer;
  });
  return TRUE;
}
