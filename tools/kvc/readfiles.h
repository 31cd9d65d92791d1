// Reading data files into one model exactly as the loader does, with the
// reports it would post collected per file, and kvc's own findings beside
// them: lines the loader splits, and binary files that end inside a record.
#pragma once

#include <string>
#include <vector>

#include "reports.h"

namespace kvc {

struct UnopenedFile {
  std::string name;  // as given
  int error;         // errno of the attempt under that name
};

// Sets the loader's defaults, then reads files in order (host paths, with the
// ".KV" fallback; "-" is standard input, named "-" in the reports) into the
// model (Content). The reports of kinds 1 and 2 get the line as an editor
// counts it (editorLine), and kvc's findings come in as reports of kind 0, in
// line order per file.
void ReadFilesAsLoader(const std::vector<std::string> &files, std::vector<Report> *reports,
                       std::vector<UnopenedFile> *unopened);

// "kvc: cannot open FILE: <reason>" on standard error.
void PrintUnopened(const UnopenedFile &file);

// The reports of kinds 0, 1 and 2 as FILE:LINE: message (FILE: message for a
// finding without a line) on standard error; returns how many were printed.
std::size_t PrintReports(const std::vector<Report> &reports);

// Reads the files as ReadFilesAsLoader does and prints what it found. false
// when a file could not be opened (reported); *faults counts the reports.
bool ReadAndReport(const std::vector<std::string> &files, std::size_t *faults);

// The exit status every command that reads data files ends with: 0 when all
// were opened and none has a fault, else 1.
inline int ReadStatus(bool allOpened, std::size_t faults) { return allOpened && faults == 0 ? 0 : 1; }

}  // namespace kvc
