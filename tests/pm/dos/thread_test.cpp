/*
 * Checks that DosStartThread runs a function on a large enough stack and that DosQueryModuleName
 * names the running program. The thread measures its stack, recurses deeply and reports through a
 * Probe, whose mutex guards the results and whose done flag the test waits on.
 */
#include <pm/dos.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Probe {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::size_t stack = 0;
  int deepSum = 0;
};

// Uses more stack than the original 32 KiB allowed.
int Deep(int n) {
  // Each call holds at least 4096 bytes, so Deep(40) uses 41 frames, about 164 KiB: far over the
  // 32 KiB asked for. The sum is 40 + 39 + ... + 0 = 820.
  volatile char pad[4096];
  std::memset(const_cast<char *>(pad), n, sizeof pad);
  return n == 0 ? pad[0] : pad[1] + Deep(n - 1);
}

void Work(void *arg) {
  auto *p = static_cast<Probe *>(arg);
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  std::size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  int sum = Deep(40);
  // Notifying under the lock keeps the waiter from returning, and ending the Probe's life, before
  // notify_one is done.
  std::lock_guard lock(p->m);
  p->stack = size;
  p->deepSum = sum;
  p->done = true;
  p->cv.notify_one();
}

TEST(DosStartThread, SmallStacksAreRaisedAndTheThreadRuns) {
  Probe probe;
  TID tid = 0;
  ASSERT_EQ(DosStartThread(&tid, Work, &probe, 32768), NO_ERROR);
  EXPECT_GT(tid, 1u);
  std::unique_lock lock(probe.m);
  ASSERT_TRUE(probe.cv.wait_for(lock, std::chrono::seconds(10), [&] { return probe.done; }));
  EXPECT_GE(probe.stack, 256u * 1024);
  EXPECT_NE(probe.deepSum, 0);
}

TEST(DosStartThread, RefusesWhatCannotStart) {
  EXPECT_EQ(DosStartThread(nullptr, nullptr, nullptr, 32768), ERROR_INVALID_PARAMETER);
}

TEST(DosQueryModuleName, NamesTheRunningProgram) {
  char buf[4096];
  ASSERT_EQ(DosQueryModuleName(NULLHANDLE, sizeof buf, buf), NO_ERROR);
  EXPECT_EQ(buf[0], '/');
  EXPECT_NE(std::string(buf).find("test_pm_dos"), std::string::npos);
  char tiny[4];
  EXPECT_EQ(DosQueryModuleName(NULLHANDLE, sizeof tiny, tiny), ERROR_BAD_LENGTH);
  EXPECT_EQ(DosQueryModuleName(0x1234, sizeof buf, buf), ERROR_INVALID_HANDLE);
}

}  // namespace
