#include "check.h"

#include <cstdio>

#include "commands.h"
#include "readfiles.h"

namespace kvc {

int Check(int argc, char **argv) {
  std::vector<std::string> files;
  if (!TakeFileArguments(argc, argv, &files)) return UsageError("check");

  ReportWindow window;
  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(files, window, &reports, &unopened);

  bool faults = false;
  for (const Report &report : reports) {
    if (report.kind == 3) continue;
    std::printf("%s:%lu: %s\n", report.file.c_str(), static_cast<unsigned long>(report.line),
                ReportText(report).c_str());
    faults = true;
  }
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  std::fflush(stdout);
  if (!unopened.empty()) return 2;
  return faults ? 1 : 0;
}

}  // namespace kvc
