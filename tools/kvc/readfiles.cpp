#include "readfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "content/datafile.h"
#include "content/settings.h"
#include "content/textparse.h"

namespace kvc {

void ReadFilesAsLoader(const std::vector<std::string> &files, ReportWindow &window,
                       std::vector<Report> *reports, std::vector<UnopenedFile> *unopened) {
  SetWindowDefaults();
  ULONG error = 0;
  for (const std::string &name : files) {
    DATAFILEINFO info;
    if (!ReadDataFile(name.c_str(), &error, &info)) unopened->push_back(UnopenedFile{name, info.OpenErrno});
    window.Drain(info.OpenedName, reports);
  }
}

void PrintUnopened(const UnopenedFile &file) {
  // The loader opens regular files only; a pipe or a device is refused with EINVAL.
  const char *why = file.error == EINVAL ? "not a regular file" : std::strerror(file.error);
  std::fprintf(stderr, "kvc: cannot open %s: %s\n", file.name.c_str(), why);
}

std::size_t PrintReports(const std::vector<Report> &reports) {
  std::size_t printed = 0;
  for (const Report &report : reports) {
    if (report.kind == ERROR_CANNOT_OPEN) continue;
    std::fprintf(stderr, "%s:%lu: %s\n", report.file.c_str(), static_cast<unsigned long>(report.line),
                 ReportText(report).c_str());
    ++printed;
  }
  return printed;
}

}  // namespace kvc
