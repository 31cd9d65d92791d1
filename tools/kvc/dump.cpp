// kvc dump [--screen WxH] [--bytes] FILE...: the model the loader would build,
// as JSON. Exit 0, or 2 on a usage error or a file that cannot be opened (the
// JSON is printed all the same).
#include <cstdint>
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

int RunDump(const Arguments &args) {
  bool withScreen = args.Has("screen");
  LONG screenX = 0;
  LONG screenY = 0;
  if (withScreen && !ParseScreen(args.Value("screen").c_str(), &screenX, &screenY))
    return args.Refuse("--screen takes WIDTHxHEIGHT in pixels, such as 1024x768");

  ReportWindow window;
  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(args.Operands(), window, &reports, &unopened);
  if (withScreen) {
    ScreenX = screenX;
    ScreenY = screenY;
    FinishWindowSize();
  }
  PrintModelJson(stdout, reports, withScreen, args.Has("bytes") ? JsonText::BYTES : JsonText::DECODED);
  std::fflush(stdout);
  PrintReports(reports);
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  return unopened.empty() ? 0 : 2;
}

constexpr Option OPTIONS[] = {
    {"screen", 0, "WxH", "finish the window sizes for a screen of that size, as the loader does"},
    {"bytes", 0, nullptr, "write every byte outside printable ASCII as \\u00XX instead of decoding the text"},
};

}  // namespace

extern const Command DUMP_COMMAND = {
    "dump", "reads the files as the notebook does and prints the model as JSON",
    "FILE...", OPTIONS, 1, SIZE_MAX, RunDump,
};
}  // namespace kvc
