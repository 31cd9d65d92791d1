// The readers' reports kept in a list, in the order made: what kvc prints and
// the tests compare. Safe to fill from one thread while another reads.
#pragma once

#include "content/report_sink.h"

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

struct DataReport {
  ULONG kind;
  ULONG line;        // kinds 1 and 2
  std::string file;  // kinds 1 and 2: the file begun last (empty before any); kind 3: the name not opened

  bool operator==(const DataReport &) const = default;
};

std::ostream &operator<<(std::ostream &os, const DataReport &r);

class ReportList : public ReportSink {
 public:
  void BeginFile(PCSZ name) override;
  void LineFault(ULONG kind, LONG line) override;
  void FileUnopened(PCSZ name) override;
  void Progress() override;
  void Done() override;

  // Takes the reports made since the last call.
  std::vector<DataReport> Take();
  // How often the loader reported progress, and whether it said it was done.
  unsigned long ProgressCount() const;
  bool IsDone() const;

 private:
  mutable std::mutex mutex_;
  std::string file_;
  std::vector<DataReport> reports_;
  unsigned long progress_ = 0;
  bool done_ = false;
};
