// What scrolling a long owner-drawn list costs: paging through 100,000 items
// and scrolling one line deep inside them, against drawing one screen of a
// short list measured in the same run. A list box draws only the rows in
// view, so each step should cost about one screen whatever the list's length.
#include "controls/listbox.h"

#include <pm/gpi.h>
#include <pm/listbox.h>
#include <pm/win.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr LONG kItemHeight = 50;
// The list is made kRows * kItemHeight + 2 = 402 high, so eight rows of 50 fit in view.
constexpr LONG kRows = 8;
constexpr LONG kLongList = 100000;
constexpr LONG kShortList = kRows;

// Draws each entry as the notebook's pages do: a box, a frame and a line of text.
MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_MEASUREITEM:
      // The reply is the height of a row, which the list box needs to work out how many rows are
      // in view.
      return MRFROMLONG(kItemHeight);
    case WM_DRAWITEM: {
      auto *item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
      RECTL box = item->rclItem;
      WinFillRect(item->hps, &box, item->fsState ? CLR_DARKGRAY : CLR_PALEGRAY);
      // Coordinates grow upwards, so yBottom + 2 lies inside the row. For a row from (0, 0) to
      // (400, 50) the frame runs from (4, 2) to (395, 47).
      POINTL a{box.xLeft + 4, box.yBottom + 2}, b{box.xRight - 5, box.yTop - 3};
      GpiSetColor(item->hps, CLR_BLACK);
      GpiMove(item->hps, &a);
      GpiBox(item->hps, DRO_OUTLINE, &b, 0, 0);
      // The text comes from the item's index, as MakeList inserts the items with empty strings.
      std::string text = "Entry number " + std::to_string(item->idItem);
      RECTL rcl{box.xLeft + 50, box.yBottom, box.xRight, box.yTop};
      WinDrawText(item->hps, -1, text.data(), &rcl, CLR_BLUE, CLR_PALEGRAY, DT_CENTER | DT_VCENTER);
      item->rclItem.xLeft = item->rclItem.xRight = 100000;
      // TRUE tells the list box that the owner has drawn the item, so it does not draw the text
      // itself.
      return MRFROMLONG(TRUE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

struct Fixture {
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  HWND owner = NULLHANDLE;

  Fixture() {
    // Must come before WinInitialize, so that the display is chosen with it in place; the 1
    // overrides a value set by the user.
    setenv("PM_DISPLAY", "headless", 1);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    pm::RegisterListBoxClass(hab);
    WinRegisterClass(hab, "bench.owner", OwnerProc, 0, 0);
    owner = WinCreateWindow(HWND_DESKTOP, "bench.owner", "", WS_VISIBLE, 0, 0, 600, 500, NULLHANDLE, HWND_TOP, 1,
                            nullptr, nullptr);
  }
  HWND MakeList(LONG count) {
    HWND list = WinCreateWindow(owner, WC_LISTBOX, "", WS_VISIBLE | LS_OWNERDRAW, 10, 10, 400, kRows * kItemHeight + 2,
                                owner, HWND_TOP, 1002, nullptr, nullptr);
    // 0xFFFF is LIT_END, -1 as a SHORT: each item is appended.
    for (LONG i = 0; i < count; ++i) WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0xFFFF), MPFROMP(""));
    // Paints the new list once here, so that its first drawing falls outside the timed loops.
    WinUpdateWindow(owner);
    return list;
  }
};

Fixture &TheFixture() {
  // One window system set-up serves all the benchmarks; each makes its own list in it and destroys
  // it at the end.
  static Fixture fixture;
  return fixture;
}

void BM_DrawOneScreen(benchmark::State &state) {
  HWND list = TheFixture().MakeList(static_cast<LONG>(state.range(0)));
  for (auto _ : state) {
    WinInvalidateRect(list, nullptr, FALSE);
    // No message loop runs here, so the painting has to be forced; invalidating alone would only
    // mark the area.
    WinUpdateWindow(list);
  }
  WinDestroyWindow(list);
}
// The arguments become part of the names, BM_DrawOneScreen/8 and BM_DrawOneScreen/100000, by which
// PrintRatios looks up the times.
BENCHMARK(BM_DrawOneScreen)->Arg(kShortList)->Arg(kLongList);

// One line further down, deep in the list, and drawn.
void BM_ScrollOneLine(benchmark::State &state) {
  HWND list = TheFixture().MakeList(kLongList);
  LONG top = kLongList / 2;
  for (auto _ : state) {
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(static_cast<ULONG>(top)), MPVOID);
    WinUpdateWindow(list);
    // Goes back to the start before the last full screen is reached: the highest top index used is
    // 99,991, since 99,992 is 100,000 - 8.
    top = top + 1 < kLongList - kRows ? top + 1 : 0;
  }
  WinDestroyWindow(list);
}
BENCHMARK(BM_ScrollOneLine);

// Page Down from the first item to the last, each page drawn.
void BM_PageThroughAll(benchmark::State &state) {
  HWND list = TheFixture().MakeList(kLongList);
  LONG pages = 0;
  for (auto _ : state) {
    pages = 0;
    // Each iteration goes back to the first item, as the one before left the selection on the
    // last.
    WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
    WinUpdateWindow(list);
    // The loop runs until the selection stands on index 99,999. The query is part of the measured
    // time.
    while (LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID)) < kLongList - 1) {
      WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_PAGEDOWN));
      WinUpdateWindow(list);
      ++pages;
    }
  }
  state.counters["pages"] = static_cast<double>(pages);
  WinDestroyWindow(list);
}
// The fixed count adds "/iterations:3" to the name, which PrintRatios has to spell out.
BENCHMARK(BM_PageThroughAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the usual console output and keeps each benchmark's time under its name, so that
// PrintRatios can compare them once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      // Skips aggregates such as a mean over repetitions. With repetitions, the last one's time is
      // kept.
      if (run.run_type != Run::RT_Iteration) continue;
      nanoseconds_[run.benchmark_name()] = Nanoseconds(run);
      if (run.counters.count("pages")) pages_ = run.counters.at("pages");
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const double floor = Get("BM_DrawOneScreen/8"), longScreen = Get("BM_DrawOneScreen/100000");
    const double line = Get("BM_ScrollOneLine"), all = Get("BM_PageThroughAll/iterations:3");
    // Every ratio divides by this time, so without it nothing is printed.
    if (floor <= 0) return;
    if (longScreen > 0)
      std::printf("one screen of 100,000 items: %.1f us, %.2f x one screen of a list of %ld\n", longScreen / 1e3,
                  longScreen / floor, static_cast<long>(kShortList));
    if (line > 0) std::printf("one line scrolled deep in 100,000 items: %.2f x one screen\n", line / floor);
    // The time covers a pass through the whole list, so it is divided by the number of pages
    // before it is compared with one screen.
    if (all > 0 && pages_ > 0)
      std::printf("paging through 100,000 items: %.0f ms for %.0f pages, %.2f x one screen per page\n", all / 1e6,
                  pages_, all / pages_ / floor);
  }

 private:
  // The adjusted time comes in the unit chosen for the benchmark, here milliseconds for paging and
  // nanoseconds for the others. One common unit makes them comparable: 250 ms becomes 2.5e8.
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
    // A benchmark that was not run, for instance because of a filter, gives 0, which PrintRatios
    // takes as missing.
    return it == nanoseconds_.end() ? 0 : it->second;
  }
  std::map<std::string, double> nanoseconds_;
  double pages_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // A mistyped option ends the program before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
