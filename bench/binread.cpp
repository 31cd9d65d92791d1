// Reading a binary data file of 1,000,000 entries, against reading the same
// bytes measured in the same run: cold, as a program that starts does it (open
// the file, a fresh buffer whose pages are touched for the first time, one
// fread, close), and warm (one fread into a buffer already in use). Prints the
// ratio of the reader's time to each. The same file with 1,000 embedded icons
// at its end tells what icons cost a read that draws none of them.
#include "content/binread.h"
#include "content/globals.h"
#include "content/iconio.h"

#include "bench_icons.h"

#include <pm/icon.h>
#include <pm/win.h>

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 1000000;
constexpr int kEntriesPerPage = 100;

// Appends one record's strings: first a two-byte length for each, low byte first, then the texts
// with their terminating NULs. The length counts the NUL, so "Benchmark" (9 characters) gives 10,
// written as 0A 00. A string must stay below 65,535 characters for its length to fit.
void Counted(std::string *out, std::initializer_list<std::string> strings) {
  for (const std::string &s : strings) {
    std::size_t l = s.size() + 1;
    out->push_back(static_cast<char>(l & 0xFF));
    out->push_back(static_cast<char>(l >> 8));
  }
  for (const std::string &s : strings) out->append(s.c_str(), s.size() + 1);
}

std::string MakeFile() {
  // The explicit length 4 keeps the two NUL bytes; built from the bare literal, the string would
  // end after "KV".
  std::string bytes("KV\0\0", 4);
  bytes += "TTLE";
  Counted(&bytes, {"Benchmark"});
  for (int i = 0; i < kEntries; ++i) {
    // An entry belongs to the page record before it: entries 0 to 99 follow page 0 and entry 100
    // opens page 1, which makes 10,000 pages.
    if (i % kEntriesPerPage == 0) {
      bytes += "PAGE";
      Counted(&bytes, {"Page " + std::to_string(i / kEntriesPerPage), "Instructions", "Status line",
                       "P" + std::to_string(i / kEntriesPerPage)});
    }
    bytes += "ITEM";
    Counted(&bytes, {"C:\\APPS\\PROG" + std::to_string(i) + ".EXE", "/x", "PROG.ICO",
                     "Program number " + std::to_string(i), "C:\\APPS"});
  }
  return bytes;
}

// 1,000 ICON records of distinct icons of two members each.
std::string IconRecords() {
  const std::filesystem::path dir = "/tmp/bench_binread_icons_" + std::to_string(::getpid());
  std::string records;
  for (const std::string &file : WriteBenchIcons(dir, 1000)) {
    HPOINTER hptr = WinLoadFileIcon(file.c_str(), FALSE);
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *out = ::open_memstream(&buffer, &size);
    const bool written = hptr != NULLHANDLE && WriteIcon(hptr, out) == 1;
    std::fclose(out);
    if (written) {
      records += "ICON";
      Counted(&records, {std::filesystem::path(file).filename().string()});
      records.append(buffer, size);
    }
    std::free(buffer);
    WinFreeFileIcon(hptr);
  }
  std::filesystem::remove_all(dir);
  return records;
}

const std::string &FileName(bool icons = false) {
  static const std::string withIcons = [] {
    std::string path = "/tmp/bench_binread_icons_" + std::to_string(::getpid()) + ".kv";
    std::string bytes = MakeFile() + IconRecords();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }();
  if (icons) return withIcons;
  static const std::string name = [] {
    std::string path = "/tmp/bench_binread_" + std::to_string(::getpid()) + ".kv";
    std::string bytes = MakeFile();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }();
  return name;
}

void BM_ColdFread(benchmark::State &state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::FILE *f = std::fopen(FileName().c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    bytes = static_cast<std::size_t>(std::ftell(f));
    std::rewind(f);
    // A buffer of this size comes fresh from the system each time.
    std::unique_ptr<char[]> buffer(new char[bytes]);
    // The new array is left uninitialised, so this fread is the first to touch its pages and bears
    // the cost of the page faults.
    benchmark::DoNotOptimize(std::fread(buffer.get(), 1, bytes, f));
    benchmark::ClobberMemory();
    std::fclose(f);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_OneFread(benchmark::State &state) {
  std::FILE *f = std::fopen(FileName().c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  // The vector zeroes its elements here, ahead of the timed loop, so the pages are already in
  // place for the first fread.
  std::vector<char> buffer(static_cast<std::size_t>(std::ftell(f)));
  for (auto _ : state) {
    std::rewind(f);
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
  std::fclose(f);
}

void ReadBinaryDataOf(benchmark::State &state, bool icons) {
  std::FILE *f = std::fopen(FileName(icons).c_str(), "rb");
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseModel();
    std::rewind(f);
    state.ResumeTiming();
    ReadBinaryData(Content, f);
  }
  std::size_t entries = 0;
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next)
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next) ++entries;
  if (entries != kEntries) state.SkipWithError("wrong number of entries read");
  state.counters["entries"] = static_cast<double>(entries);
  ReleaseModel();
  std::fclose(f);
}

void BM_ReadBinaryData(benchmark::State &state) { ReadBinaryDataOf(state, false); }
void BM_ReadBinaryDataWithIcons(benchmark::State &state) { ReadBinaryDataOf(state, true); }

BENCHMARK(BM_ColdFread)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OneFread)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadBinaryData)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadBinaryDataWithIcons)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  HAB hab = WinInitialize(0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double cold = reporter.Time("BM_ColdFread");
  const double warm = reporter.Time("BM_OneFread");
  const double read = reporter.Time("BM_ReadBinaryData");
  const double withIcons = reporter.Time("BM_ReadBinaryDataWithIcons");
  if (read > 0 && withIcons > 0)
    std::printf("ReadBinaryData: 1,000 embedded icons add %.1f ms to the read\n", withIcons - read);
  if (cold > 0 && read > 0)
    std::printf("ReadBinaryData of %d entries: %.2f times a cold read of the file into a fresh buffer\n", kEntries,
                read / cold);
  if (warm > 0 && read > 0)
    std::printf("ReadBinaryData of %d entries: %.2f times one fread into a warm buffer\n", kEntries, read / warm);
  std::remove(FileName().c_str());
  std::remove(FileName(true).c_str());
  benchmark::Shutdown();
  WinTerminate(hab);
  return 0;
}
