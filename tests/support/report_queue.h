// An object window that stands in for the start-up dialog: the loader's error
// reports are posted to it and read back in the order posted.
#pragma once

#include <pm/types.h>

#include <ostream>
#include <string>
#include <vector>

struct LoaderReport {
  ULONG kind;
  ULONG line;        // kinds 1 and 2
  std::string file;  // kind 3: the name the loader could not open

  bool operator==(const LoaderReport &) const = default;
};

std::ostream &operator<<(std::ostream &os, const LoaderReport &r);

class ReportQueue {
 public:
  // Creates the queue and the window and makes it start_data.hwndStartup.
  ReportQueue();
  ~ReportQueue();
  ReportQueue(const ReportQueue &) = delete;
  ReportQueue &operator=(const ReportQueue &) = delete;

  // Takes every report posted so far; frees the file names of kind 3.
  std::vector<LoaderReport> Take();

 private:
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND hwnd_ = 0;
};
