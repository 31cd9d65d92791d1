// The loader's error reports as kvc prints them, with kvc's own findings.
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

// The system's message text of a report of kind 1 or 2, as the start-up
// dialog shows it: "There is a parsing error on line 3."
std::string ReportText(const Report &report);

}  // namespace kvc
