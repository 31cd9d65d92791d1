#include "reports.h"

#include <pm/res.h>
#include <pm/win.h>

#include "content/report_sink.h"

namespace kvc {

namespace {

constexpr ULONG IDS_MISSING_QUOTE = 4355;
constexpr ULONG IDS_PARSING_ERROR = 4356;

}  // namespace

std::string ReportText(const Report &report) {
  CHAR szFormat[256];
  ULONG id = report.kind == ERROR_MISSING_QUOTE ? IDS_MISSING_QUOTE : IDS_PARSING_ERROR;
  if (WinLoadString(0, NULLHANDLE, id, sizeof szFormat, szFormat) == 0) return "";
  // The texts hold exactly one %d, the line number.
  std::string text;
  for (PCSZ p = szFormat; *p != 0; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      text += std::to_string(report.line);
      ++p;
    } else {
      text.push_back(*p);
    }
  }
  return text;
}

}  // namespace kvc
