#include "readfiles.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "content/datafile.h"
#include "content/globals.h"
#include "content/report_list.h"
#include "content/settings.h"
#include "textlines.h"

#include <pm/dos.h>

namespace kvc {

namespace {

// Gives "1 byte" for 1, but "0 bytes" and "2 bytes" for other numbers.
std::string Plural(unsigned long n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// kvc's findings in the file the loader has just read, and the editor's line
// numbers for the reports from it (those from first on).
void AddFindings(const DATAFILEINFO &info, std::vector<Report> *reports, std::size_t first) {
  if (info.Lines > 0) {
    std::FILE *in = DosOpenFileForReading(info.OpenedName.c_str(), "r");
    if (in != nullptr) {
      TextLines lines = ScanTextLines(in, static_cast<unsigned long>(info.Lines));
      std::fclose(in);
      for (std::size_t i = first; i < reports->size(); ++i) {
        Report &r = (*reports)[i];
        if (r.kind != ERROR_CANNOT_OPEN && r.line >= 1 && r.line <= lines.editorLine.size())
          r.editorLine = static_cast<ULONG>(lines.editorLine[r.line - 1]);
      }
      for (const LongLine &l : lines.longLines) {
        Report r{0, static_cast<ULONG>(l.line), info.OpenedName};
        r.text = "warning: line " + std::to_string(l.line) + " is " + Plural(l.bytes, "byte", "bytes") +
                 " long, more than the 1023 bytes with its line end that the notebook reads as one line; it reads "
                 "the rest as " +
                 Plural(l.extra, "more line", "more lines") + ", so it counts the lines after it " +
                 std::to_string(l.extra) + " higher";
        reports->push_back(std::move(r));
      }
    }
  }
  if (info.Binary && info.BinaryEnd.Truncated) {
    const BINARYEND &end = info.BinaryEnd;
    Report r{0, 0, info.OpenedName};
    if (end.RecordOffset == 0)
      r.text = "the file ends inside its header";
    else if (end.Tag[0] != 0)
      r.text = "the file ends inside the " + std::string(end.Tag, 4) + " record at byte " +
               std::to_string(end.RecordOffset) + " (of " + std::to_string(end.FileSize) +
               "); the notebook leaves that record out";
    else
      r.text = "the file ends inside a record tag at byte " + std::to_string(end.RecordOffset) + " (of " +
               std::to_string(end.FileSize) + ")";
    // Non-printable tag bytes stay off the terminal.
    for (char &c : r.text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    reports->push_back(std::move(r));
  }
  auto order = [](const Report &a, const Report &b) {
    auto line = [](const Report &r) { return r.kind == 0 ? (r.line == 0 ? ~0UL : r.line) : r.editorLine ? r.editorLine : r.line; };
    return line(a) < line(b);
  };
  std::stable_sort(reports->begin() + static_cast<std::ptrdiff_t>(first), reports->end(), order);
}

// Standard input can be a pipe, which the loader does not read: it is copied
// into a file of its own, no larger than this, that the loader reads as any.
constexpr std::size_t kMaxStandardInput = std::size_t{256} << 20;
constexpr const char *kStandardInputName = "-";

// A file holding all of standard input; -1 with errno set when it cannot be
// made, EFBIG when standard input is larger than kMaxStandardInput.
int CopyOfStandardInput() {
  const int copy = ::memfd_create("kvc-stdin", MFD_CLOEXEC);
  if (copy < 0) return -1;
  char buffer[65536];
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    int why = n < 0 ? errno : 0;
    if (n > 0 && (total += static_cast<std::size_t>(n)) > kMaxStandardInput) why = EFBIG;
    if (n > 0 && why == 0 && ::write(copy, buffer, static_cast<std::size_t>(n)) != n) why = errno;
    if (why != 0) {
      ::close(copy);
      errno = why;
      return -1;
    }
    if (n == 0) return copy;
  }
}

}  // namespace

void ReadFilesAsLoader(const std::vector<std::string> &files, std::vector<Report> *reports,
                       std::vector<UnopenedFile> *unopened) {
  SetWindowDefaults(Content);
  ReportList list;
  ULONG error = 0;
  for (const std::string &given : files) {
    int copy = -1;
    std::string name = given;
    if (given == kStandardInputName) {
      copy = CopyOfStandardInput();
      if (copy < 0) {
        unopened->push_back(UnopenedFile{given, errno});
        continue;
      }
      name = "/proc/self/fd/" + std::to_string(copy);
    }
    DATAFILEINFO info;
    if (!ReadDataFile(Content, list, name.c_str(), &error, &info)) unopened->push_back(UnopenedFile{given, info.OpenErrno});
    std::size_t first = reports->size();
    for (DataReport &r : list.Take()) reports->push_back(Report{r.kind, r.line, std::move(r.file)});
    if (info.Opened) AddFindings(info, reports, first);
    if (copy >= 0) {
      for (std::size_t i = first; i < reports->size(); ++i) (*reports)[i].file = given;
      ::close(copy);
    }
  }
}

void PrintUnopened(const UnopenedFile &file) {
  // The loader opens regular files only; a pipe or a device is refused with EINVAL.
  const char *why = file.error == EINVAL ? "not a regular file" : std::strerror(file.error);
  if (file.name == kStandardInputName)
    std::fprintf(stderr, "kvc: cannot read standard input: %s\n", file.error == EFBIG ? "larger than 256 MiB" : why);
  else
    std::fprintf(stderr, "kvc: cannot open %s: %s\n", file.name.c_str(), why);
}

bool ReadAndReport(const std::vector<std::string> &files, std::size_t *faults) {
  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(files, &reports, &unopened);
  *faults = PrintReports(reports);
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  return unopened.empty();
}

// Reports of files that cannot be opened are neither printed nor counted; PrintUnopened is the
// function for those.
std::size_t PrintReports(const std::vector<Report> &reports) {
  std::size_t printed = 0;
  for (const Report &report : reports) {
    if (report.kind == ERROR_CANNOT_OPEN) continue;
    if (report.kind == 0 && report.line == 0)
      std::fprintf(stderr, "%s: %s\n", report.file.c_str(), report.text.c_str());
    else if (report.kind == 0)
      std::fprintf(stderr, "%s:%lu: %s\n", report.file.c_str(), static_cast<unsigned long>(report.line),
                   report.text.c_str());
    else
      std::fprintf(stderr, "%s:%lu: %s\n", report.file.c_str(),
                   static_cast<unsigned long>(report.editorLine != 0 ? report.editorLine : report.line),
                   ReportText(report).c_str());
    ++printed;
  }
  return printed;
}

}  // namespace kvc
