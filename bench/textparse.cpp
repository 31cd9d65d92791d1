// Loading a text data file of one PAGE line and a million ITEM lines, timed
// against a floor measured in the same run: fgets, strtok on blanks and strdup
// of every token. Each measurement runs in a child process, so that its peak
// memory is its own.
//
//   bench_textparse [LINES]            time, ratio and peak memory (default 1000000)
//   bench_textparse --macros [N]       N DEFINE lines and N ITEM lines naming them
//                                      (default 100000), against the same ITEM
//                                      lines without the macros
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null
//     bench_textparse --instructions floor|parse 100000
//                                      "Collected" is then the instruction count of
//                                      that part alone; divide by the lines.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/datafile.h"
#include "content/report_list.h"
#include "content/globals.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

namespace {

// A new file from a mkstemp pattern, which it fills in.
std::FILE *CreateTempFile(char *pattern) {
  int fd = mkstemp(pattern);
  if (fd < 0) {
    std::perror("mkstemp");
    std::exit(1);
  }
  return fdopen(fd, "w");
}

// The macro-heavy file: N macros, then N entries whose bare operands name
// macros from all over the list (and a word that names none).
std::string WriteMacroFile(long macros, bool withDefines) {
  char path[] = "/tmp/kliv-bench-macros-XXXXXX";
  std::FILE *out = CreateTempFile(path);
  if (withDefines)
    for (long i = 0; i < macros; ++i) std::fprintf(out, "DEFINE M%ld = \"/opt/tools/bin/tool%ld\"\n", i, i);
  std::fprintf(out, "PAGE \"Generated tools\" \"Pick one\" \"Many tools\" Tools\n");
  for (long i = 0; i < macros; ++i)
    std::fprintf(out, "ITEM M%ld M%ld \"icons/icon%ld.ico\" unnamed \"work/dir\"\n", (i * 7919) % macros,
                 macros - 1 - i, i);
  std::fclose(out);
  return path;
}

std::string WriteDataFile(long lines) {
  char path[] = "/tmp/kliv-bench-textparse-XXXXXX";
  std::FILE *out = CreateTempFile(path);
  std::fprintf(out, "PAGE \"Generated tools\" \"Pick one\" \"Many tools\" Tools\n");
  for (long i = 0; i < lines; ++i) {
    std::fprintf(out,
                 "ITEM \"prog/path/tool%ld.exe\" \"-x -y\" \"icons/icon%ld.ico\" "
                 "\"A description of tool %ld with words\" \"work/dir\"\n",
                 i, i, i);
  }
  std::fclose(out);
  return path;
}

// The floor: what reading the lines and keeping a copy of every token costs
// with the standard library alone.
long LoadFloor(const char *path) {
  std::FILE *in = std::fopen(path, "r");
  if (in == nullptr) return -1;
  std::vector<char *> tokens;
  tokens.reserve(12'000'000);
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, in) != nullptr) {
    for (char *t = std::strtok(buffer, " \n"); t != nullptr; t = std::strtok(nullptr, " \n")) {
      tokens.push_back(strdup(t));
    }
  }
  std::fclose(in);
  return static_cast<long>(tokens.size());
}

long LoadParse(const char *path) {
  SetWindowDefaults(Content);
  ULONG error = 0;
  DATAFILEINFO info;
  ReportList reports;
  ReadDataFile(Content, reports, path, &error, &info);
  long items = 0;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) ++items;
  }
  return items;
}

struct Measurement {
  double seconds;
  long peakKiB;
  long count;
};

// Runs load in a child process; its time comes through a pipe, its peak
// resident memory from the kernel.
Measurement MeasureInChild(long (*load)(const char *), const char *path) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    auto start = std::chrono::steady_clock::now();
    long count = load(path);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Measurement m{seconds, 0, count};
    if (write(fds[1], &m, sizeof m) != sizeof m) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Measurement m{};
  if (read(fds[0], &m, sizeof m) != sizeof m) m.seconds = -1;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.peakKiB = usage.ru_maxrss;
  return m;
}

int Instructions(const char *which, long lines) {
  std::string path = WriteDataFile(lines);
  CALLGRIND_TOGGLE_COLLECT;
  long count = std::strcmp(which, "floor") == 0 ? LoadFloor(path.c_str()) : LoadParse(path.c_str());
  CALLGRIND_TOGGLE_COLLECT;
  std::remove(path.c_str());
  std::printf("%s: %ld lines, %ld records; divide callgrind's \"Collected\" by %ld\n", which, lines + 1,
              count, lines + 1);
  return 0;
}

int Macros(long macros) {
  if (macros < 1) macros = 1;
  const std::string withMacros = WriteMacroFile(macros, true), plain = WriteMacroFile(macros, false);
  Measurement floor{1e9, 0, 0}, parse{1e9, 0, 0};
  for (int i = 0; i < 3; ++i) {
    Measurement f = MeasureInChild(LoadParse, plain.c_str());
    Measurement p = MeasureInChild(LoadParse, withMacros.c_str());
    if (f.seconds < floor.seconds) floor = f;
    if (p.seconds < parse.seconds) parse = p;
  }
  std::remove(withMacros.c_str());
  std::remove(plain.c_str());
  std::printf("%ld DEFINE lines, %ld ITEM lines naming them\n", macros, macros);
  std::printf("floor (the ITEM lines alone): %.3f s\n", floor.seconds);
  std::printf("with the macros:              %.3f s, %ld entries\n", parse.seconds, parse.count);
  std::printf("time ratio macros / floor: %.2f\n", parse.seconds / floor.seconds);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  static const UCHAR singleByte[] = {0, 0};
  BuildDbcsTable(singleByte, sizeof singleByte);
  if (argc >= 3 && std::strcmp(argv[1], "--instructions") == 0) {
    return Instructions(argv[2], argc >= 4 ? std::atol(argv[3]) : 100000);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--macros") == 0) return Macros(argc >= 3 ? std::atol(argv[2]) : 100'000);
  long lines = argc >= 2 ? std::atol(argv[1]) : 1'000'000;
  if (lines < 1) lines = 1;
  std::string path = WriteDataFile(lines);
  long fileBytes = 0;
  if (std::FILE *f = std::fopen(path.c_str(), "r")) {
    std::fseek(f, 0, SEEK_END);
    fileBytes = std::ftell(f);
    std::fclose(f);
  }

  const int rounds = 5;
  Measurement floor{1e9, 0, 0};
  Measurement parse{1e9, 0, 0};
  for (int i = 0; i < rounds; ++i) {
    Measurement f = MeasureInChild(LoadFloor, path.c_str());
    Measurement p = MeasureInChild(LoadParse, path.c_str());
    if (f.seconds < floor.seconds) floor = f;
    if (p.seconds < parse.seconds) parse = p;
  }
  std::remove(path.c_str());

  std::printf("text data file: %ld lines, %.1f MB\n", lines + 1, fileBytes / 1e6);
  std::printf("floor (fgets + strtok + strdup): %.3f s, %ld tokens, peak %.1f MB\n", floor.seconds,
              floor.count, floor.peakKiB / 1024.0);
  std::printf("parser (ReadDataFile):           %.3f s, %ld entries, peak %.1f MB\n", parse.seconds,
              parse.count, parse.peakKiB / 1024.0);
  std::printf("time ratio parser / floor: %.2f\n", parse.seconds / floor.seconds);
  std::printf("peak memory / file size:   %.2f\n", parse.peakKiB * 1024.0 / static_cast<double>(fileBytes));
  return 0;
}
