// kvc dump [--screen WxH] [--bytes] FILE...: the model the loader would build,
// as JSON, printed also when a file has faults or cannot be opened (exit 1).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <pm/tool.h>

#include "commands.h"
#include "content/globals.h"
#include "content/settings.h"
#include "json_model.h"
#include "readfiles.h"

namespace kvc {

namespace {

int RunDump(const Arguments &args) {
  bool withScreen = args.Has("screen");
  // The screen sizes PM_SCREEN takes, read the same way.
  const std::optional<SIZEL> screen =
      withScreen ? pm::tool::ParseScreenSize(args.Value("screen")) : std::nullopt;
  if (withScreen && !screen) return args.Refuse("--screen takes WIDTHxHEIGHT in pixels, such as 1024x768");

  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(args.Operands(), &reports, &unopened);
  if (withScreen) {
    ScreenX = screen->cx;
    ScreenY = screen->cy;
    FinishWindowSize(Content);
  }
  PrintModelJson(stdout, reports, withScreen, args.Has("bytes") ? JsonText::BYTES : JsonText::DECODED);
  // The model before the reports, where both go to a terminal.
  StandardOutputWritten();
  const std::size_t faults = PrintReports(reports);
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  return ReadStatus(unopened.empty(), faults);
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
