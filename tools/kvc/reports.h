// The loader's error reports as kvc sees them: an object window stands in for
// the start-up dialog, and its queue is drained after each file.
#pragma once

#include <pm/types.h>

#include <string>
#include <vector>

namespace kvc {

struct Report {
  ULONG kind;        // 1 missing closing quote, 2 parse error, 3 file cannot be opened; 0 kvc's own finding
  ULONG line;        // kinds 1 and 2: as the loader counts; kind 0: as an editor counts, 0 for none
  std::string file;  // the name opened (kinds 0, 1 and 2) or the first name tried (kind 3)
  ULONG editorLine = 0;  // kinds 1 and 2: the line as an editor counts it (0: as line)
  std::string text;      // kind 0
};

class ReportWindow {
 public:
  // Creates the window on the calling thread and makes it the receiver of the
  // loader's messages (start_data.hwndStartup).
  ReportWindow();
  ~ReportWindow();
  ReportWindow(const ReportWindow &) = delete;
  ReportWindow &operator=(const ReportWindow &) = delete;

  // Appends the reports posted since the last call, in the order posted, with
  // file as the file of kinds 1 and 2.
  void Drain(const std::string &file, std::vector<Report> *reports);

 private:
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND hwnd_ = 0;
};

// The system's message text of a report of kind 1 or 2, as the start-up
// dialog shows it: "There is a parsing error on line 3."
std::string ReportText(const Report &report);

}  // namespace kvc
