#include <pm/dos.h>

#include "dos/started_threads.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// The sizes the original threads asked for (32 KiB) leave no room for the
// host's thread-local storage, the sanitizers or the image decoders.
constexpr std::size_t kMinStack = 1024 * 1024;

struct ThreadStart {
  PFNTHREADSTART pfn;
  void *arg;
};

std::atomic<int> running{0};
// The hook runs under the lock, so that the exit handler below, which clears it,
// returns only when no ending thread is still inside it.
std::mutex endMutex;
void (*endHook)() = nullptr;

// Registered after whatever the hook uses was made, so it runs before that is destroyed.
void ClearEndHook() {
  std::lock_guard lock(endMutex);
  endHook = nullptr;
}

void *RunThread(void *p) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart *>(p));
  start->pfn(start->arg);
  start.reset();
  running.fetch_sub(1, std::memory_order_acq_rel);
  std::lock_guard lock(endMutex);
  if (endHook != nullptr) endHook();
  return nullptr;
}

std::atomic<TID> nextTid{2};  // 1 is the main thread

}  // namespace

APIRET DosStartThread(TID *ptid, PFNTHREADSTART pfn, void *arg, ULONG cbStack) {
  if (pfn == nullptr) return ERROR_INVALID_PARAMETER;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::size_t stack = std::max<std::size_t>(cbStack, kMinStack);
  stack = (stack + page - 1) / page * page;

  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) return ERROR_NOT_ENOUGH_MEMORY;
  int rc = ::pthread_attr_setstacksize(&attr, stack);
  if (rc == 0) rc = ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto start = std::make_unique<ThreadStart>(ThreadStart{pfn, arg});
  pthread_t thread;
  running.fetch_add(1, std::memory_order_acq_rel);
  if (rc == 0) rc = ::pthread_create(&thread, &attr, RunThread, start.get());
  ::pthread_attr_destroy(&attr);
  if (rc != 0) {
    running.fetch_sub(1, std::memory_order_acq_rel);
    return rc == EAGAIN ? ERROR_MAX_THRDS_REACHED : ERROR_NOT_ENOUGH_MEMORY;
  }
  start.release();  // the thread owns it now
  if (ptid != nullptr) *ptid = nextTid.fetch_add(1, std::memory_order_relaxed);
  return NO_ERROR;
}

namespace pm {

int StartedThreadsRunning() { return running.load(std::memory_order_acquire); }

void SetStartedThreadEndHook(void (*hook)()) {
  std::lock_guard lock(endMutex);
  endHook = hook;
  static const bool clearedAtExit = std::atexit(ClearEndHook) == 0;
  (void)clearedAtExit;
}

}  // namespace pm
