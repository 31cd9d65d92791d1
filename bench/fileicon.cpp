// Loading file icons as the loader does for every entry: a two-member
// bitmap-array icon and a 256 x 256 PNG scaled down to the icon size, each
// against opening and reading the same file, measured in the same run.
#include "image/icon_image.h"
#include "image/pm_icon_encode.h"
#include "image/png_write.h"

#include <pm/gpi.h>
#include <pm/icon.h>

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <tuple>
#include <string>
#include <vector>

namespace {

// Builds a test picture in which the pels with (x + y) % 7 == 0 are masked and keep their blank
// colour. The others take one of 4 x 4 = 16 colours: (1, 2) becomes MakePel(60, 120, 80), while
// (3, 4) is masked.
pm::IconImage Member(LONG side) {
  pm::IconImage image = pm::BlankImage(side, side, 4);
  for (LONG y = 0; y < side; ++y)
    for (LONG x = 0; x < side; ++x) {
      image.andMask[image.Index(x, y)] = (x + y) % 7 == 0 ? 1 : 0;
      if (!image.andMask[image.Index(x, y)]) image.pels[image.Index(x, y)] = pm::MakePel(x % 4 * 60, y % 4 * 60, 80);
    }
  return image;
}

// The process id keeps simultaneous runs apart, and within one run the same ending gives the same
// path.
std::string TempName(const char *what) { return "/tmp/bench_fileicon_" + std::to_string(::getpid()) + what; }

const std::string &IconFile() {
  // Written once, on the first call; later calls return the stored path.
  static const std::string name = [] {
    const std::string path = TempName(".ico");
    const pm::IconImage members[] = {Member(32), Member(40)};
    const auto file = pm::EncodePmIconFile(members);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.bytes.data(), 1, file.bytes.size(), f);
    std::fclose(f);
    return path;
  }();
  return name;
}

const std::string &PngFile() {
  static const std::string name = [] {
    const std::string path = TempName(".png");
    pm::Surface picture(256, 256);
    for (LONG y = 0; y < 256; ++y)
      for (LONG x = 0; x < 256; ++x) picture.At(x, y) = pm::MakePel(static_cast<BYTE>(x), static_cast<BYTE>(y), 99);
    pm::WritePng(picture, path);
    return path;
  }();
  return name;
}

void ReadFloor(benchmark::State &state, const std::string &path) {
  // One read has to take in the whole file, so the buffer of 1 MiB must stay larger than either
  // test file.
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(read(fd, buffer.data(), buffer.size()));
    close(fd);
  }
}

void LoadIcon(benchmark::State &state, const std::string &path) {
  for (auto _ : state) {
    const HPOINTER hptr = WinLoadFileIcon(path.c_str(), FALSE);
    // After SkipWithError the loop must be left by hand, as the library does not do it.
    if (hptr == NULLHANDLE) {
      state.SkipWithError("no icon");
      break;
    }
    // Freeing is part of the timed loop, so the figure is for a load and its release, and handles
    // do not pile up over the iterations.
    WinFreeFileIcon(hptr);
  }
}

// The file is made while the argument is evaluated, before the timed loop is entered. The same
// holds for the three below.
void BM_ReadIconFile(benchmark::State &state) { ReadFloor(state, IconFile()); }
void BM_LoadIconFile(benchmark::State &state) { LoadIcon(state, IconFile()); }
void BM_ReadPngFile(benchmark::State &state) { ReadFloor(state, PngFile()); }
void BM_LoadPngFile(benchmark::State &state) { LoadIcon(state, PngFile()); }

BENCHMARK(BM_ReadIconFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadIconFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPngFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPngFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Pairs each load with the plain read of the same file. The strings must match the registered
  // function names, by which the reporter finds the times.
  for (auto [what, floor, load] : {std::tuple{"bitmap-array icon", "BM_ReadIconFile", "BM_LoadIconFile"},
                                   std::tuple{"256 x 256 PNG", "BM_ReadPngFile", "BM_LoadPngFile"}}) {
    const double f = reporter.Time(floor), l = reporter.Time(load);
    if (f > 0 && l > 0) std::printf("WinLoadFileIcon of a %s: %.1f times opening and reading it\n", what, l / f);
  }
  std::remove(IconFile().c_str());
  std::remove(PngFile().c_str());
  benchmark::Shutdown();
  return 0;
}
