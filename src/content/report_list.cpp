#include "content/report_list.h"

std::ostream &operator<<(std::ostream &os, const DataReport &r) {
  os << "{kind " << r.kind;
  if (r.kind != ERROR_CANNOT_OPEN) os << ", line " << r.line;
  return os << ", file \"" << r.file << "\"}";
}

void ReportList::BeginFile(PCSZ name) {
  std::lock_guard lock(mutex_);
  file_ = name;
}

void ReportList::LineFault(ULONG kind, LONG line) {
  std::lock_guard lock(mutex_);
  reports_.push_back(DataReport{kind, static_cast<ULONG>(line), file_});
}

void ReportList::FileUnopened(PCSZ name) {
  std::lock_guard lock(mutex_);
  reports_.push_back(DataReport{ERROR_CANNOT_OPEN, 0, name});
}

void ReportList::Progress() {
  std::lock_guard lock(mutex_);
  ++progress_;
}

void ReportList::Done() {
  std::lock_guard lock(mutex_);
  done_ = true;
}

std::vector<DataReport> ReportList::Take() {
  std::lock_guard lock(mutex_);
  std::vector<DataReport> taken;
  taken.swap(reports_);
  return taken;
}

unsigned long ReportList::ProgressCount() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

bool ReportList::IsDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}
