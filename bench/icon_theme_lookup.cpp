// Icon theme lookup as kvc import and the loader use it: a chain of three
// themes of 3,000 folders each (every folder a size of its own, ten icons in
// each), then a lookup of every entry's icon name, one new name an entry: a
// third found in the first theme, a third in the last, a third nowhere. The
// floor, measured in the same run, is listing each of the themes' folders
// once, which no lookup can do without.
//   bench_icon_theme_lookup [--entries N] [--folders N]
#include "content/icontheme.h"

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIconsPerFolder = 10;
const char *const kThemes[] = {"First", "Middle", "Last"};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The themes below root/icons; returns every folder made.
std::vector<std::string> MakeThemes(const std::string &root, int folders) {
  std::vector<std::string> made;
  for (int t = 0; t < 3; ++t) {
    const std::string theme = root + "/icons/" + kThemes[t];
    std::string index = "[Icon Theme]\nName=" + std::string(kThemes[t]) + "\n";
    if (t < 2) index += "Inherits=" + std::string(kThemes[t + 1]) + "\n";
    std::string dirs, sections;
    for (int f = 0; f < folders; ++f) {
      const std::string dir = std::to_string(16 + f) + "x" + std::to_string(16 + f) + "/apps";
      dirs += (f ? "," : "") + dir;
      sections += "[" + dir + "]\nSize=" + std::to_string(16 + f) + "\nType=Fixed\n";
      fs::create_directories(theme + "/" + dir);
      for (int i = 0; i < kIconsPerFolder; ++i)
        std::ofstream(theme + "/" + dir + "/" + kThemes[t] + "-" + std::to_string(f * kIconsPerFolder + i) + ".png");
      made.push_back(theme + "/" + dir);
    }
    std::ofstream(theme + "/index.theme") << index << "Directories=" << dirs << "\n" << sections;
  }
  fs::create_directories(root + "/icons/hicolor");
  std::ofstream(root + "/icons/hicolor/index.theme") << "[Icon Theme]\nName=Hicolor\nDirectories=\n";
  return made;
}

}  // namespace

int main(int argc, char **argv) {
  int entries = 100000, folders = 3000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--entries") == 0) entries = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--folders") == 0) folders = std::atoi(argv[i + 1]);
  }
  if (entries <= 0 || folders <= 0) {
    std::fprintf(stderr, "usage: bench_icon_theme_lookup [--entries N] [--folders N]\n");
    return 2;
  }
  char tmpl[] = "/tmp/kliv-bench-XXXXXX";
  const std::string root = ::mkdtemp(tmpl);
  const std::vector<std::string> made = MakeThemes(root, folders);

  auto start = Clock::now();
  std::size_t listed = 0;
  for (const std::string &dir : made) {
    if (DIR *d = ::opendir(dir.c_str())) {
      while (::readdir(d) != nullptr) ++listed;
      ::closedir(d);
    }
  }
  const double floor = Seconds(start);

  start = Clock::now();
  IconThemeLookup lookup(IconThemePlacesUnder({root}, "First"));
  const int icons = folders * kIconsPerFolder;
  std::size_t found = 0;
  for (int e = 0; e < entries; ++e) {
    const int n = e / 3 % icons;
    const std::string name = e % 3 == 0   ? std::string("First-") + std::to_string(n)
                             : e % 3 == 1 ? std::string("Last-") + std::to_string(n)
                                          : "nowhere-" + std::to_string(e);
    found += !lookup.Find(name, 48).empty();
  }
  const double seconds = Seconds(start);
  fs::remove_all(root);
  std::printf("%d names in a chain of 3 themes of %d folders: %.3f s (%zu found)\n", entries, folders, seconds, found);
  std::printf("floor, listing the %zu folders once (%zu names): %.3f s\n", made.size(), listed, floor);
  std::printf("ratio %.1f\n", floor > 0 ? seconds / floor : 0.0);
  return 0;
}
