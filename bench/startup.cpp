// Whole-process timing of kliv from start to the first complete paint of the
// notebook (PM_SNAPSHOT ends it there), on a notebook of 10,000 entries whose
// icons come from 1,000 distinct icon files, against the same program on an
// empty data file in the same run; headless, and with the sdl display when an
// X display is reachable (run it under xvfb-run). Usage: bench_startup
// [--pages N] [KLIV]; --pages times a notebook of N pages of one entry each
// instead. KLIV defaults to the kliv beside this build's benchmarks (../bin/kliv).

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

constexpr int ENTRIES = 10000;
constexpr int ICON_FILES = 1000;
constexpr int ENTRIES_PER_PAGE = 100;
constexpr int ROUNDS = 5;

// The entries fill pages of entriesPerPage.
void MakeNotebook(const fs::path &dir, int entries, int entriesPerPage) {
  WriteBenchIcons(dir, ICON_FILES);
  std::ofstream data(dir / "FULL.DAT", std::ios::binary);
  data << "TITLE = \"Benchmark\"\n";
  for (int i = 0; i < entries; ++i) {
    if (i % entriesPerPage == 0) data << "PAGE \"Page " << i / entriesPerPage << "\" d h P" << i / entriesPerPage << "\n";
    data << "ITEM prog" << i << " - ICONS\\I" << i % ICON_FILES << ".ICO \"Entry " << i << "\" \"\"\n";
  }
  std::ofstream(dir / "EMPTY.DAT") << "TITLE = \"Empty\"\n";
  std::ofstream(dir / "system.ini") << "[PM_ControlPanel]\nLogoDisplayTime=0\n";
}

}  // namespace

int main(int argc, char **argv) {
  int entries = ENTRIES, entriesPerPage = ENTRIES_PER_PAGE;
  if (argc > 2 && std::string(argv[1]) == "--pages") {
    entries = std::max(1, std::atoi(argv[2]));
    entriesPerPage = 1;
    argc -= 2;
    argv += 2;
  }
  std::string kliv =
      argc > 1 ? argv[1] : (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "bin" / "kliv").string();
  std::string tmpl = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) return 1;
  const fs::path dir = tmpl;
  MakeNotebook(dir, entries, entriesPerPage);
  ::setenv("PM_SYSTEM_INI", (dir / "system.ini").c_str(), 1);
  ::setenv("PM_USER_INI", (dir / "user.ini").c_str(), 1);
  ::setenv("PM_SCREEN", "1024x768", 1);
  ::setenv("PM_SNAPSHOT", (dir / "shot.png").c_str(), 1);

  std::vector<std::string> displays{"headless"};
  if (std::getenv("DISPLAY") != nullptr) displays.push_back("sdl");
  int status = 0;
  for (const std::string &display : displays) {
    ::setenv("PM_DISPLAY", display.c_str(), 1);
    std::vector<double> full, empty;
    bool failed = false;
    for (int round = 0; round < ROUNDS && !failed; ++round) {
      double e = TimeProcess({kliv, (dir / "EMPTY.DAT").string()});
      double f = TimeProcess({kliv, (dir / "FULL.DAT").string()});
      failed = e < 0 || f < 0;
      empty.push_back(e);
      full.push_back(f);
    }
    if (failed) {
      std::fprintf(stderr, "bench_startup: running %s with the %s display failed\n", kliv.c_str(), display.c_str());
      status = 1;
      continue;
    }
    const double f = Median(full), e = Median(empty);
    std::printf("%s: %d entries on %d pages, %d icon files, first complete paint: %.3f s (medians of %d)\n",
                display.c_str(), entries, (entries + entriesPerPage - 1) / entriesPerPage, ICON_FILES, f, ROUNDS);
    std::printf("%s: empty data file:                              %.3f s\n", display.c_str(), e);
    std::printf("%s: ratio %.1f\n", display.c_str(), f / e);
  }
  fs::remove_all(dir);
  return status;
}
