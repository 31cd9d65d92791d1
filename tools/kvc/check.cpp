// kvc check FILE...: the faults of data files, each as FILE:LINE: message on
// standard error; exit 1 when there is any, 2 when a file cannot be opened.
#include <cstdint>
#include <cstdio>

#include "commands.h"
#include "readfiles.h"

namespace kvc {

namespace {

int RunCheck(const Arguments &args) {
  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(args.Operands(), &reports, &unopened);
  std::size_t faults = PrintReports(reports);
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  if (!unopened.empty()) return 2;
  return faults != 0 ? 1 : 0;
}

}  // namespace

extern const Command CHECK_COMMAND = {
    "check", "reports the faults of data files as FILE:LINE: message; exit 1 when there are any",
    "FILE...", {}, 1, SIZE_MAX, RunCheck,
};

}  // namespace kvc
