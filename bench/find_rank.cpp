// What finding costs per key typed: the whole match and rank of every entry
// for each prefix of a few texts typed letter by letter, at 1,000, 10,000 and
// 100,000 entries on 10, 100 and 1,000 pages, against a floor measured in the same run, a plain scan of
// the same texts for the typed text's first byte. Both should grow with the
// entries and no faster.
#include "find/rank.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const kWords[] = {"Browser", "Editor",   "Terminal", "Files",   "Music",    "Video",  "Office",
                              "Mail",    "Chat",     "Games",    "Image",   "Viewer",   "Settings", "Monitor",
                              "Calculator", "Maps", "Notes",   "Photos",  "Calendar", "Clock",  "Weather",
                              "Archive", "Backup",   "Network",  "Printer", "Scanner",  "Disks",  "Fonts"};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];
// What a person types, a letter at a time: a name's start, a scattered few, two words.
const char *const kTyped[] = {"termi", "brw", "entry 73", "fonts"};

struct Notebook {
  std::vector<std::string> texts;  // description, program and tab of each entry in turn
  std::vector<FindEntry> entries;
};

const Notebook &NotebookOf(std::size_t n) {
  static std::map<std::size_t, Notebook> made;
  Notebook &book = made[n];
  if (!book.entries.empty()) return book;
  book.texts.reserve(3 * n);
  for (std::size_t i = 0; i < n; ++i) {
    book.texts.push_back("Entry " + std::to_string(i) + ": " + kWords[i % kWordCount] + " " +
                         kWords[i / kWordCount % kWordCount]);
    book.texts.push_back("prog" + std::to_string(i));
    book.texts.push_back("P" + std::to_string(i / 100));  // 100 entries a page
  }
  for (std::size_t i = 0; i < n; ++i)
    book.entries.push_back({book.texts[3 * i], book.texts[3 * i + 1], book.texts[3 * i + 2],
                            {std::uint32_t(i % 7 == 0 ? i % 13 : 0), 1700000000 - std::int64_t(i) * 600}});
  return book;
}

std::vector<std::string> Keystrokes() {
  std::vector<std::string> keys;
  for (const char *typed : kTyped)
    for (std::size_t k = 1; k <= std::strlen(typed); ++k) keys.emplace_back(typed, k);
  return keys;
}

void BM_MatchAndRank(benchmark::State &state) {
  const Notebook &book = NotebookOf(std::size_t(state.range(0)));
  const FindFold fold(1208);
  const std::vector<std::string> keys = Keystrokes();
  std::size_t found = 0;
  for (auto _ : state)
    for (const std::string &key : keys) found += RankEntries(key, book.entries, 1700000000, fold).size();
  benchmark::DoNotOptimize(found);
  state.counters["keystrokes"] = double(keys.size());
}
BENCHMARK(BM_MatchAndRank)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScanFloor(benchmark::State &state) {
  const Notebook &book = NotebookOf(std::size_t(state.range(0)));
  const std::vector<std::string> keys = Keystrokes();
  std::size_t found = 0;
  for (auto _ : state)
    for (const std::string &key : keys)
      for (const std::string &text : book.texts) found += std::memchr(text.data(), key[0], text.size()) != nullptr;
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_ScanFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PrintFigures(const RatioReporter &reporter) {
  const double keys = double(Keystrokes().size());
  for (const char *n : {"1000", "10000", "100000"}) {
    const double rank = reporter.Time(std::string("BM_MatchAndRank/") + n);
    const double floor = reporter.Time(std::string("BM_ScanFloor/") + n);
    if (rank <= 0 || floor <= 0) continue;
    std::printf("match and rank, %6s entries: %7.3f ms a keystroke, %.4f ms per 1,000 entries, %.1f x a scan\n", n,
                rank / keys, rank / keys / (std::stod(n) / 1000), rank / floor);
  }
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintFigures(reporter);
  benchmark::Shutdown();
  return 0;
}
