// Whole-process timing of kvc load on a notebook of 100,000 entries whose
// icons come from 1,000 distinct icon files, against cat reading the same
// files in the same run; kvc dump of the data file, which reads it without
// the icon phase, shows what the icons cost. Usage: bench_load [KVC]; KVC defaults to the kvc
// beside this build's benchmarks (../bin/kvc).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_icons.h"
#include "process_timer.h"

namespace {

namespace fs = std::filesystem;

constexpr int ENTRIES = 100000;
constexpr int ICON_FILES = 1000;
constexpr int ENTRIES_PER_PAGE = 100;
constexpr int ROUNDS = 5;

// The notebook: KLIV.DAT and ICONS/I<n>.ICO in dir. Returns every file for cat.
std::vector<std::string> MakeNotebook(const fs::path &dir) {
  std::vector<std::string> files{(dir / "KLIV.DAT").string()};
  for (std::string &icon : WriteBenchIcons(dir, ICON_FILES)) files.push_back(std::move(icon));
  std::ofstream data(dir / "KLIV.DAT", std::ios::binary);
  data << "TITLE = \"Benchmark\"\n";
  for (int i = 0; i < ENTRIES; ++i) {
    if (i % ENTRIES_PER_PAGE == 0) data << "PAGE \"Page " << i / ENTRIES_PER_PAGE << "\" d h b\n";
    data << "ITEM prog" << i << " - ICONS\\I" << i % ICON_FILES << ".ICO \"Entry " << i << "\" \"\"\n";
  }
  return files;
}

}  // namespace

int main(int argc, char **argv) {
  std::string kvc = argc > 1 ? argv[1] : (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "bin" / "kvc").string();
  std::string tmpl = (fs::temp_directory_path() / "bench-load-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) return 1;
  const fs::path dir = tmpl;
  const std::vector<std::string> files = MakeNotebook(dir);

  std::vector<std::string> load{kvc, "load", "--dir", dir.string()};
  std::vector<std::string> dump{kvc, "dump", files.front()};
  std::vector<std::string> cat{"/bin/cat"};
  cat.insert(cat.end(), files.begin(), files.end());

  std::vector<double> loadTimes, dumpTimes, catTimes;
  bool failed = false;
  for (int round = 0; round < ROUNDS && !failed; ++round) {
    double c = TimeProcess(cat);
    double l = TimeProcess(load);
    double d = TimeProcess(dump);
    failed = c < 0 || l < 0 || d < 0;
    catTimes.push_back(c);
    loadTimes.push_back(l);
    dumpTimes.push_back(d);
  }
  fs::remove_all(dir);
  if (failed) {
    std::fprintf(stderr, "bench_load: running %s or cat failed\n", kvc.c_str());
    return 1;
  }
  const double l = Median(loadTimes);
  const double d = Median(dumpTimes);
  const double c = Median(catTimes);
  std::printf("kvc load, %d entries, %d icon files: %.3f s (medians of %d)\n", ENTRIES, ICON_FILES, l, ROUNDS);
  std::printf("kvc dump of the data file alone:         %.3f s\n", d);
  std::printf("cat of the same files:                    %.3f s\n", c);
  std::printf("ratio load / cat: %.1f\n", l / c);
  return 0;
}
