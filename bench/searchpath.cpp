// DosSearchPath for icon names along a three-directory list of 1000 files
// each, the way the loader resolves every entry's icon: names found in the
// first directory as written, names found in the last one, and names found
// there only without regard to case. The floor, a plain stat() of the final
// path, is measured in the same run.
#include <pm/dos.h>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFiles = 1000;

struct Tree {
  std::string root;
  std::string list;
  Tree() {
    char tmpl[] = "/tmp/kliv-bench-XXXXXX";
    root = ::mkdtemp(tmpl);
    for (const char *d : {"a", "b", "c"}) {
      std::filesystem::create_directories(root + "/" + d);
      for (int i = 0; i < kFiles; ++i) std::ofstream(root + "/" + d + "/" + d + std::to_string(i) + ".ico");
      list += (list.empty() ? "" : ":") + root + "/" + d;
    }
    ::sleep(2);  // let the directories settle, as installed ones are
  }
  ~Tree() { std::filesystem::remove_all(root); }
};

Tree &TheTree() {
  static Tree tree;
  return tree;
}

void Search(benchmark::State &state, const char *prefix) {
  Tree &t = TheTree();
  BYTE buf[1024];
  int i = 0;
  for (auto _ : state) {
    std::string name = prefix + std::to_string(i++ % kFiles) + ".ico";
    APIRET rc = DosSearchPath(SEARCH_PATH, t.list.c_str(), name.c_str(), buf, sizeof buf);
    if (rc != NO_ERROR) state.SkipWithError("not found");
    benchmark::DoNotOptimize(buf);
  }
}

void BM_StatFloor(benchmark::State &state) {
  Tree &t = TheTree();
  struct stat st;
  int i = 0;
  for (auto _ : state) {
    std::string name = t.root + "/c/c" + std::to_string(i++ % kFiles) + ".ico";
    benchmark::DoNotOptimize(::stat(name.c_str(), &st));
  }
}
BENCHMARK(BM_StatFloor);
BENCHMARK_CAPTURE(Search, first_dir_exact, "a");
BENCHMARK_CAPTURE(Search, last_dir_exact, "c");
BENCHMARK_CAPTURE(Search, last_dir_other_case, "C");

}  // namespace

BENCHMARK_MAIN();
