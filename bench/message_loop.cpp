// What a message costs: post + get + dispatch on one thread, and the wake-up
// of a thread waiting in WinGetMsg by a post from another, each against a
// bare condition-variable hand-off of the same shape measured in the same
// run. The ratios are printed at the end.
#include "display/display.h"

#include <pm/win.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

constexpr ULONG UM_WORK = WM_USER + 1;
constexpr ULONG UM_PING = WM_USER + 2;
constexpr ULONG UM_PONG = WM_USER + 3;

std::atomic<ULONG> handled{0};

MRESULT SinkProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_WORK || msg == UM_PONG) {
    handled.fetch_add(1, std::memory_order_relaxed);
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Answers every ping with a pong to the window named in mp1.
MRESULT EchoProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_PING) {
    WinPostMsg(HWNDFROMMP(mp1), UM_PONG, MPVOID, MPVOID);
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The calling thread's queue and an object window that counts what it gets.
struct Sink {
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  HWND hwnd = NULLHANDLE;
  Sink() {
    WinRegisterClass(hab, "bench.sink", SinkProc, 0, 0);
    hwnd = WinCreateWindow(HWND_OBJECT, "bench.sink", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  }
  ~Sink() {
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
};

// Another thread running a message loop with an echo window.
class EchoThread {
 public:
  EchoThread() {
    thread_ = std::thread([this] {
      HAB hab = WinInitialize(0);
      HMQ hmq = WinCreateMsgQueue(hab, 0);
      WinRegisterClass(hab, "bench.echo", EchoProc, 0, 0);
      HWND hwnd = WinCreateWindow(HWND_OBJECT, "bench.echo", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr,
                                  nullptr);
      hwnd_.store(hwnd);
      QMSG qmsg;
      while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
      WinDestroyWindow(hwnd);
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
    });
    while (hwnd_.load() == NULLHANDLE) std::this_thread::yield();
  }
  ~EchoThread() {
    WinPostMsg(hwnd_.load(), WM_QUIT, MPVOID, MPVOID);
    thread_.join();
  }
  HWND Window() const { return hwnd_.load(); }

 private:
  std::atomic<HWND> hwnd_{NULLHANDLE};
  std::thread thread_;
};

void BM_PostGetDispatch(benchmark::State &state) {
  Sink sink;
  QMSG qmsg;
  for (auto _ : state) {
    WinPostMsg(sink.hwnd, UM_WORK, MPVOID, MPVOID);
    WinGetMsg(sink.hab, &qmsg, NULLHANDLE, 0, 0);
    WinDispatchMsg(sink.hab, &qmsg);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostGetDispatch);

// The floor: a locked deque with a condition variable, a push, a pop and a
// call through a function pointer.
void BM_CvQueueFloor(benchmark::State &state) {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<QMSG> queue;
  PFNWP proc = SinkProc;
  for (auto _ : state) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(QMSG{1, UM_WORK, MPVOID, MPVOID, 0, {0, 0}, 0});
    }
    cv.notify_one();
    QMSG qmsg;
    {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return !queue.empty(); });
      qmsg = queue.front();
      queue.pop_front();
    }
    benchmark::DoNotOptimize(proc(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CvQueueFloor);

// A round trip of two wake-ups: the echo thread waits in WinGetMsg for the
// ping, this thread waits in WinGetMsg for the pong.
void BM_WakeRoundTrip(benchmark::State &state) {
  Sink sink;
  EchoThread echo;
  QMSG qmsg;
  for (auto _ : state) {
    WinPostMsg(echo.Window(), UM_PING, MPFROMHWND(sink.hwnd), MPVOID);
    WinGetMsg(sink.hab, &qmsg, NULLHANDLE, 0, 0);
    WinDispatchMsg(sink.hab, &qmsg);
  }
}
BENCHMARK(BM_WakeRoundTrip)->UseRealTime();

// The same with this thread's queue waiting through the headless display, as
// the main thread of a program does.
void BM_WakeRoundTripThroughDisplay(benchmark::State &state) {
  setenv("PM_DISPLAY", "headless", 1);
  Sink sink;
  if (!pm::DisplayOpen()) {
    state.SkipWithError("no display");
    return;
  }
  EchoThread echo;
  QMSG qmsg;
  for (auto _ : state) {
    WinPostMsg(echo.Window(), UM_PING, MPFROMHWND(sink.hwnd), MPVOID);
    WinGetMsg(sink.hab, &qmsg, NULLHANDLE, 0, 0);
    WinDispatchMsg(sink.hab, &qmsg);
  }
  pm::DisplayClose();
}
BENCHMARK(BM_WakeRoundTripThroughDisplay)->UseRealTime();

// The floor: the same round trip between two threads through one mutex and
// two condition variables.
void BM_CvRoundTripFloor(benchmark::State &state) {
  std::mutex mutex;
  std::condition_variable toEcho, toMain;
  int turn = 0;  // 1: the echo thread's turn, 0: this one's, -1: stop
  std::thread other([&] {
    std::unique_lock lock(mutex);
    for (;;) {
      toEcho.wait(lock, [&] { return turn != 0; });
      if (turn < 0) return;
      turn = 0;
      toMain.notify_one();
    }
  });
  for (auto _ : state) {
    std::unique_lock lock(mutex);
    turn = 1;
    toEcho.notify_one();
    toMain.wait(lock, [&] { return turn == 0; });
  }
  {
    std::lock_guard lock(mutex);
    turn = -1;
  }
  toEcho.notify_one();
  other.join();
}
BENCHMARK(BM_CvRoundTripFloor)->UseRealTime();

// Keeps the time per iteration of every run, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that logs stay plain.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs)
      if (run.run_type == Run::RT_Iteration) nanoseconds_[run.benchmark_name()] = Nanoseconds(run);
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const double post = Get("BM_PostGetDispatch"), postFloor = Get("BM_CvQueueFloor");
    const double trip = Get("BM_WakeRoundTrip/real_time"), tripFloor = Get("BM_CvRoundTripFloor/real_time");
    const double display = Get("BM_WakeRoundTripThroughDisplay/real_time");
    if (post > 0 && postFloor > 0)
      std::printf("post + get + dispatch: %.0f messages/s; condition-variable floor %.0f/s; %.2f x the floor's time\n",
                  1e9 / post, 1e9 / postFloor, post / postFloor);
    if (trip > 0 && tripFloor > 0)
      std::printf("wake-up latency (half a round trip): %.2f us; condition-variable floor %.2f us; %.2f x the floor\n",
                  trip / 2000, tripFloor / 2000, trip / tripFloor);
    if (display > 0 && tripFloor > 0)
      std::printf("wake-up latency through the headless display: %.2f us; %.2f x the floor\n", display / 2000,
                  display / tripFloor);
  }

 private:
  static double Nanoseconds(const Run &run) {
    const double t = run.GetAdjustedRealTime();
    switch (run.time_unit) {
      case benchmark::kSecond: return t * 1e9;
      case benchmark::kMillisecond: return t * 1e6;
      case benchmark::kMicrosecond: return t * 1e3;
      default: return t;
    }
  }
  double Get(const std::string &name) const {
    auto it = nanoseconds_.find(name);
    return it == nanoseconds_.end() ? 0 : it->second;
  }
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
