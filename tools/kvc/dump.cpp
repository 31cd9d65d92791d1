#include "dump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands.h"
#include "content/globals.h"
#include "content/settings.h"
#include "json_model.h"
#include "readfiles.h"

namespace kvc {

namespace {

// The largest screen side --screen accepts; the size arithmetic is 32-bit.
constexpr long MAX_SCREEN_SIDE = 65535;

// Parses "WxH" with both sides from 1 to MAX_SCREEN_SIDE.
bool ParseScreen(const char *text, LONG *cx, LONG *cy) {
  char *end = nullptr;
  long w = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char *rest = end + 1;
  long h = std::strtol(rest, &end, 10);
  if (end == rest || *end != 0) return false;
  if (w < 1 || w > MAX_SCREEN_SIDE || h < 1 || h > MAX_SCREEN_SIDE) return false;
  *cx = static_cast<LONG>(w);
  *cy = static_cast<LONG>(h);
  return true;
}

}  // namespace

int Dump(int argc, char **argv) {
  bool withScreen = false;
  LONG screenX = 0;
  LONG screenY = 0;
  if (argc >= 1 && std::strncmp(argv[0], "--screen", 8) == 0) {
    const char *value = nullptr;
    int used = 0;
    if (argv[0][8] == '=') {
      value = argv[0] + 9;
      used = 1;
    } else if (argv[0][8] == 0 && argc >= 2) {
      value = argv[1];
      used = 2;
    }
    if (value == nullptr || !ParseScreen(value, &screenX, &screenY)) {
      std::fprintf(stderr, "kvc: --screen takes WIDTHxHEIGHT in pixels, such as 1024x768\n");
      return UsageError("dump");
    }
    withScreen = true;
    argc -= used;
    argv += used;
  }
  std::vector<std::string> files;
  if (!TakeFileArguments(argc, argv, &files)) return UsageError("dump");

  ReportWindow window;
  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(files, window, &reports, &unopened);
  if (withScreen) {
    ScreenX = screenX;
    ScreenY = screenY;
    FinishWindowSize();
  }
  PrintModelJson(stdout, reports, withScreen);
  std::fflush(stdout);
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  return unopened.empty() ? 0 : 2;
}

}  // namespace kvc
