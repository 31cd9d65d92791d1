// Start-up of kliv, from its start to the complete notebook on screen, on
// notebooks whose icons really load: 10,000 entries with 1,000 distinct icon
// files, and 100 entries with 100. Before anything is timed, `kvc load` runs
// the real loader on each notebook and the benchmark fails unless every icon
// file was loaded.
//   headless, sdl: the whole process until PM_SNAPSHOT ends it at the first
//     complete paint, against the same program on an empty data file.
//   x-damage (with DISPLAY, on a server with the DAMAGE extension): until the
//     last sizeable damage event of the notebook's window before the screen
//     stays quiet, against a bare SDL window of the same size drawn once,
//     interleaved in the same run; with the peak resident memory. x-sdl-host
//     is x-sdl without a configured screen size, as a user starts it.
//   x-desk (BENCH_DESKTOP set; "only": nothing else): kliv without arguments on a desktop of 100
//     applications, its first start making the desktop's notebook and the
//     next reading it from the cache, against the bare SDL window.
// Usage: bench_startup [--pages N] [KLIV] [ROUNDS]; --pages times a notebook of
// N pages of one entry each instead; KLIV (empty: the default) is ../bin/kliv
// beside this benchmark.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_icons.h"
#include "process_timer.h"
#ifdef BENCH_DAMAGE_TIMER
#include "damage_timer.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Notebook {
  const char *file;
  int entries;
  int iconFiles;
  int entriesPerPage;
};
std::vector<Notebook> notebooks = {{"FULL.DAT", 10000, 1000, 100}, {"SMALL.DAT", 100, 100, 100}};
constexpr const char *kScreen = "1024x768";

void MakeNotebooks(const fs::path &dir) {
  const std::vector<std::string> icons = WriteBenchIcons(dir, 1000);
  for (const Notebook &n : notebooks) {
    std::ofstream data(dir / n.file, std::ios::binary);
    data << "TITLE = \"Benchmark\"\n";
    const int perPage = n.entriesPerPage;
    for (int i = 0; i < n.entries; ++i) {
      if (i % perPage == 0) data << "PAGE \"Page " << i / perPage << "\" d h P" << i / perPage << "\n";
      // Absolute names, so that the icons are found wherever the program stands.
      data << "ITEM prog" << i << " - \"" << icons[static_cast<std::size_t>(i % n.iconFiles)] << "\" \"Entry " << i
           << "\" \"\"\n";
    }
  }
  std::ofstream(dir / "EMPTY.DAT") << "TITLE = \"Empty\"\n";
  std::ofstream(dir / "system.ini") << "[PM_ControlPanel]\nLogoDisplayTime=0\n";
}

// The number of icons `kvc load` reports with the system icon size.
int LoadedIcons(const std::string &kvc, const fs::path &bin, const fs::path &file) {
  const std::string command = "'" + kvc + "' load --dir '" + bin.string() + "' --screen " + kScreen + " '" +
                              file.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE *)> out(::popen(command.c_str(), "r"), ::pclose);
  if (!out) return -1;
  int count = 0;
  std::array<char, 4096> line{};
  while (std::fgets(line.data(), line.size(), out.get()) != nullptr)
    if (std::string(line.data()).find("\"width\": 40") != std::string::npos) ++count;
  return count;
}

void Report(const char *mode, const Notebook &n, double ms, const char *floorName, double floorMs) {
  std::printf("%-12s %5d entries, %4d icon files: %7.1f ms   %s %6.1f ms   ratio %.2f\n", mode, n.entries, n.iconFiles, ms,
              floorName, floorMs, ms / floorMs);
}

bool ProcessMode(const std::string &kliv, const fs::path &dir, const char *display, int rounds) {
  ::setenv("PM_DISPLAY", display, 1);
  ::setenv("PM_SNAPSHOT", (dir / "shot.png").c_str(), 1);
  for (const Notebook &n : notebooks) {
    std::vector<double> full, empty;
    for (int round = 0; round < rounds; ++round) {
      const double e = TimeProcess({kliv, (dir / "EMPTY.DAT").string()});
      const double f = TimeProcess({kliv, (dir / n.file).string()});
      if (e < 0 || f < 0) {
        std::fprintf(stderr, "bench_startup: running %s with the %s display failed\n", kliv.c_str(), display);
        return false;
      }
      empty.push_back(e * 1000);
      full.push_back(f * 1000);
    }
    Report(display, n, Median(full), "empty data file", Median(empty));
  }
  ::unsetenv("PM_SNAPSHOT");
  return true;
}

#ifdef BENCH_DAMAGE_TIMER
// The floor is a bare SDL window of the size of the notebook's window, which a
// first untimed run of the notebook tells.
bool DamageMode(const std::string &kliv, const fs::path &dir, const std::string &floor, const char *display,
                int rounds, const std::string &suffix = "") {
  ::setenv("PM_DISPLAY", display, 1);
  ::unsetenv("PM_SNAPSHOT");
  std::string mode = "x-";
  mode += display;
  mode += suffix;
  for (const Notebook &n : notebooks) {
    DamageTiming probe;
    for (int attempt = 0; attempt < 3 && !probe.ok; ++attempt) probe = TimeUntilSettled({kliv, (dir / n.file).string()});
    if (!probe.ok) {
      std::fprintf(stderr, "bench_startup: the notebook shows no settled window on the X server (%s)\n", display);
      return false;
    }
    const std::string w = std::to_string(probe.width), h = std::to_string(probe.height);
    std::vector<double> full, bare;
    long rss = 0;
    for (int round = 0; round < rounds; ++round) {
      // A window that draws before its damage object exists shows no damage: such a run is taken again.
      DamageTiming b, f;
      for (int attempt = 0; attempt < 3 && !b.ok; ++attempt) b = TimeUntilSettled({floor, w, h});
      for (int attempt = 0; attempt < 3 && !f.ok; ++attempt) f = TimeUntilSettled({kliv, (dir / n.file).string()});
      if (!b.ok || !f.ok) {
        std::fprintf(stderr, "bench_startup: no settled window on the X server (floor %d, kliv %d)\n", b.ok, f.ok);
        return false;
      }
      bare.push_back(b.settledMs);
      full.push_back(f.settledMs);
      rss = std::max(rss, f.maxRssKb);
    }
    const std::string floorName = "bare " + w + "x" + h + " SDL window";
    Report(mode.c_str(), n, Median(full), floorName.c_str(), Median(bare));
    std::printf("%-12s %5d entries: peak resident memory %.1f MiB\n", mode.c_str(), n.entries,
                static_cast<double>(rss) / 1024);
  }
  return true;
}

// The desktop's own notebook (kliv without arguments): 100 applications, each
// with an icon file of its own, made into the cache on a first start and read
// from it on the next, against the bare SDL window.
bool DesktopMode(const std::string &kliv, const fs::path &dir, const std::string &floor, int rounds) {
  const fs::path desk = dir / "desk";
  fs::create_directories(desk / "applications");
  const std::vector<std::string> icons = WriteBenchIcons(desk / "icons-of-apps", 100);
  static const char *kCategories[] = {"Game", "Graphics", "Office", "Utility", "Development"};
  for (int i = 0; i < 100; ++i)
    std::ofstream(desk / "applications" / ("app" + std::to_string(i) + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Application " << i << "\nComment=Does thing " << i
        << "\nIcon=" << icons[static_cast<std::size_t>(i)] << "\nExec=/bin/true " << i
        << "\nCategories=" << kCategories[i % 5] << ";\n";
  const fs::path home = dir / "home";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", desk.c_str(), 1);
  ::setenv("PM_DISPLAY", "sdl", 1);
  ::unsetenv("PM_SNAPSHOT");
  const fs::path cache = home / "cache" / "kliv" / "desktop.kv";
  DamageTiming probe;
  for (int attempt = 0; attempt < 3 && !probe.ok; ++attempt) probe = TimeUntilSettled({kliv});
  if (!probe.ok || !fs::exists(cache)) {
    std::fprintf(stderr, "bench_startup: the desktop's notebook shows no settled window or made no cache\n");
    return false;
  }
  const std::string w = std::to_string(probe.width), h = std::to_string(probe.height);
  std::vector<double> bare, first, cached;
  for (int round = 0; round < rounds; ++round) {
    DamageTiming b, f, c;
    for (int attempt = 0; attempt < 3 && !b.ok; ++attempt) b = TimeUntilSettled({floor, w, h});
    for (int attempt = 0; attempt < 3 && !f.ok; ++attempt) {
      fs::remove(cache);
      f = TimeUntilSettled({kliv});
    }
    for (int attempt = 0; attempt < 3 && !c.ok; ++attempt) c = TimeUntilSettled({kliv});
    if (!b.ok || !f.ok || !c.ok) {
      std::fprintf(stderr, "bench_startup: no settled window on the X server (desktop's notebook)\n");
      return false;
    }
    bare.push_back(b.settledMs);
    first.push_back(f.settledMs);
    cached.push_back(c.settledMs);
  }
  const Notebook n{"desktop.kv", 100, 100, 20};
  const std::string floorName = "bare " + w + "x" + h + " SDL window";
  Report("x-desk-first", n, Median(first), floorName.c_str(), Median(bare));
  Report("x-desk-cache", n, Median(cached), floorName.c_str(), Median(bare));
  std::printf("x-desk       the first start's making of the cache: %.1f ms\n", Median(first) - Median(cached));
  return true;
}
#endif

}  // namespace

int main(int argc, char **argv) {
  if (argc > 2 && std::string(argv[1]) == "--pages") {
    const int pages = std::max(1, std::atoi(argv[2]));
    notebooks = {{"PAGES.DAT", pages, std::min(pages, 1000), 1}};
    argc -= 2;
    argv += 2;
  }
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / ".." / "bin";
  const std::string kliv = argc > 1 && *argv[1] != 0 ? argv[1] : (bin / "kliv").string();
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::string tmpl = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) return 1;
  const fs::path dir = tmpl;
  MakeNotebooks(dir);
  ::setenv("PM_SYSTEM_INI", (dir / "system.ini").c_str(), 1);
  ::setenv("PM_USER_INI", (dir / "user.ini").c_str(), 1);
  ::setenv("PM_SCREEN", kScreen, 1);

  int status = 0;
#ifdef BENCH_DAMAGE_TIMER
  if (const char *only = std::getenv("BENCH_DESKTOP"); only != nullptr && std::string(only) == "only") {
    const std::string floor = (fs::read_symlink("/proc/self/exe").parent_path() / "bench_sdl_floor").string();
    status = std::getenv("DISPLAY") != nullptr && DesktopMode(kliv, dir, floor, rounds) ? 0 : 1;
    fs::remove_all(dir);
    return status;
  }
#endif
  for (const Notebook &n : notebooks) {
    const int loaded = LoadedIcons((fs::path(kliv).parent_path() / "kvc").string(), fs::path(kliv).parent_path(), dir / n.file);
    if (loaded != n.iconFiles) {
      std::fprintf(stderr, "bench_startup: %s loads %d of its %d icon files; the timings would not mean what they say\n",
                   n.file, loaded, n.iconFiles);
      status = 1;
    }
  }
  if (status == 0) {
    if (!ProcessMode(kliv, dir, "headless", rounds)) status = 1;
    if (std::getenv("DISPLAY") != nullptr) {
      if (!ProcessMode(kliv, dir, "sdl", rounds)) status = 1;
#ifdef BENCH_DAMAGE_TIMER
      const std::string floor = (fs::read_symlink("/proc/self/exe").parent_path() / "bench_sdl_floor").string();
      for (const char *display : {"sdl", "sdl-desktop"})
        if (!DamageMode(kliv, dir, floor, display, rounds)) status = 1;
      // As a user starts it: the screen is the host's, which the display must ask the host for.
      ::unsetenv("PM_SCREEN");
      if (!DamageMode(kliv, dir, floor, "sdl", rounds, "-host")) status = 1;
      ::setenv("PM_SCREEN", kScreen, 1);
      if (std::getenv("BENCH_DESKTOP") != nullptr && !DesktopMode(kliv, dir, floor, rounds)) status = 1;
#else
      std::printf("x-damage: not built (no xcb-damage)\n");
#endif
    }
  }
  fs::remove_all(dir);
  return status;
}
