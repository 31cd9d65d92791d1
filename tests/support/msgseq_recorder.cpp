// Recording what window procedures receive, and the pump that tells posted
// messages from sent ones.
#include "support/msgseq.h"

#include "core/dispatch.h"

#include <pm/win.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace msgseq {

namespace {

// The message the harness is dispatching from the queue on this thread. In
// each sequence, the first record of it claims it as posted (a subclass and
// the window's own procedure may record the same delivery into different
// sequences); whatever the procedures send while handling it counts as sent.
struct Dispatching {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  std::vector<const Sequence *> claimedBy;
};
thread_local std::vector<Dispatching> dispatching;

bool ClaimPosted(const Sequence &sequence, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (dispatching.empty()) return false;
  Dispatching &top = dispatching.back();
  if (top.hwnd != hwnd || top.msg != msg || top.mp1 != mp1 || top.mp2 != mp2) return false;
  if (std::find(top.claimedBy.begin(), top.claimedBy.end(), &sequence) != top.claimedBy.end()) return false;
  top.claimedBy.push_back(&sequence);
  return true;
}

struct Subclass {
  Sequence *sequence;  // null once the recorder is gone but others subclassed after it
  PFNWP previous;
};

std::mutex registry_mutex;
std::map<HWND, Subclass> &Registry() {
  static std::map<HWND, Subclass> registry;
  return registry;
}

MRESULT RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Subclass subclass{};
  {
    std::lock_guard lock(registry_mutex);
    auto it = Registry().find(hwnd);
    if (it == Registry().end()) return MRFROMLONG(0);
    subclass = it->second;
  }
  if (subclass.sequence) Record(*subclass.sequence, hwnd, msg, mp1, mp2);
  MRESULT result = subclass.previous ? subclass.previous(hwnd, msg, mp1, mp2) : MRFROMLONG(0);
  if (msg == WM_DESTROY && !subclass.sequence) {
    // Nobody records this window any more and it is gone: forget it.
    std::lock_guard lock(registry_mutex);
    Registry().erase(hwnd);
  }
  return result;
}

}  // namespace

void Record(Sequence &sequence, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  sequence.Add(Received{hwnd, msg, ClaimPosted(sequence, hwnd, msg, mp1, mp2), mp1, mp2,
                        pm::SentByDefaultProcedure()});
}

Recorder::Recorder(HWND hwnd, Sequence &sequence) : hwnd_(hwnd) {
  {
    std::lock_guard lock(registry_mutex);
    auto it = Registry().find(hwnd);
    if (it != Registry().end()) {
      if (it->second.sequence) {
        ADD_FAILURE() << "window " << hwnd << " already has a recorder";
        return;
      }
      // An earlier recorder's procedure is still in the chain: record through it.
      it->second.sequence = &sequence;
      installed_ = true;
      return;
    }
    // Registered before subclassing: the subclass call may already deliver messages.
    Registry()[hwnd] = Subclass{&sequence, nullptr};
  }
  PFNWP previous = WinSubclassWindow(hwnd, RecorderProc);
  std::lock_guard lock(registry_mutex);
  if (previous) {
    Registry()[hwnd].previous = previous;
    installed_ = true;
  } else {
    Registry().erase(hwnd);
  }
}

Recorder::~Recorder() {
  if (!installed_) return;
  PFNWP previous;
  {
    std::lock_guard lock(registry_mutex);
    previous = Registry()[hwnd_].previous;
  }
  PFNWP current = WinSubclassWindow(hwnd_, previous);
  std::lock_guard lock(registry_mutex);
  if (current && current != RecorderProc) {
    // Someone subclassed after us: put their procedure back and keep forwarding.
    WinSubclassWindow(hwnd_, current);
    Registry()[hwnd_].sequence = nullptr;
  } else {
    Registry().erase(hwnd_);
  }
}

MRESULT Dispatch(HAB hab, QMSG &qmsg) {
  dispatching.push_back(Dispatching{qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2, {}});
  MRESULT result = WinDispatchMsg(hab, &qmsg);
  dispatching.pop_back();
  return result;
}

int Pump(HAB hab, int limit, bool *quit) {
  if (quit) *quit = false;
  int count = 0;
  QMSG qmsg{};
  while (count < limit && WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
    if (qmsg.msg == WM_QUIT) {
      if (quit) *quit = true;
      break;
    }
    Dispatch(hab, qmsg);
    ++count;
  }
  return count;
}

bool PumpUntil(HAB hab, const std::function<bool()> &done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Pump(hab);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace msgseq
