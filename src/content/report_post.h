// The loader's reports as messages posted to the start-up dialog. Each report
// is posted at once, from the thread that makes it; the dialog's queue keeps
// their order.
#pragma once

#include "content/report_sink.h"

#include <pm/types.h>
#include <pm/win.h>

// UM_ERROR_REPORT: mp1 is the kind; mp2 the line number (kinds 1 and 2) or a
// malloc'd copy of the file name (kind 3), which the receiver frees.
inline constexpr ULONG UM_ERROR_REPORT = WM_USER + 4;
// UM_LOADER_DONE and UM_PROGRESS carry 0 in mp1 and mp2; the progress is in PerK.
inline constexpr ULONG UM_LOADER_DONE = WM_USER + 2;
inline constexpr ULONG UM_PROGRESS = WM_USER + 3;
// UM_DATA_FILE: mp2 is a malloc'd copy of the name of the data file whose line
// faults follow, which the receiver frees; mp1 is 0. Posted before a file's
// first fault, not for files without any.
inline constexpr ULONG UM_DATA_FILE = WM_USER + 5;

#include <string>

class PostingReportSink : public ReportSink {
 public:
  explicit PostingReportSink(HWND hwndReceiver) : hwndReceiver_(hwndReceiver) {}

  void BeginFile(PCSZ name) override;
  void LineFault(ULONG kind, LONG line) override;
  void FileUnopened(PCSZ name) override;
  void Progress() override;
  void Done() override;

 private:
  HWND hwndReceiver_;
  std::string file_;       // begun last
  bool fileTold_ = false;  // its name posted
};
