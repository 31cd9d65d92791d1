// What the data-file readers and the loader have to tell while they work: the
// faults of a text data file, the files that cannot be opened, the progress
// and the end. The start-up dialog hears it as posted messages (report_post.h),
// kvc and the tests as a list (report_list.h).
#pragma once

#include <pm/types.h>

// The kinds of fault a report carries.
inline constexpr ULONG ERROR_MISSING_QUOTE = 1;
inline constexpr ULONG ERROR_PARSING = 2;
inline constexpr ULONG ERROR_CANNOT_OPEN = 3;

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // The reader has opened a data file as name; the line faults that follow are
  // that file's.
  virtual void BeginFile(PCSZ name) { (void)name; }
  // A fault of ERROR_MISSING_QUOTE or ERROR_PARSING on a line of the file,
  // numbered as the reader counts its lines.
  virtual void LineFault(ULONG kind, LONG line) = 0;
  // A data file that opens neither under name nor with ".KV" appended.
  virtual void FileUnopened(PCSZ name) = 0;
  // The loader has added to PerK.
  virtual void Progress() {}
  // The loader has finished; nothing follows.
  virtual void Done() {}
};
