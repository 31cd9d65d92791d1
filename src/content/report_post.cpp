#include "content/report_post.h"

#include <cstdlib>
#include <cstring>

void PostingReportSink::LineFault(ULONG kind, LONG line) {
  WinPostMsg(hwndReceiver_, UM_ERROR_REPORT, MPFROMLONG(kind), MPFROMLONG(static_cast<ULONG>(line)));
}

void PostingReportSink::FileUnopened(PCSZ name) {
  // The receiver owns the copy and frees it.
  PSZ copy = strdup(name);
  if (copy == nullptr) return;
  if (!WinPostMsg(hwndReceiver_, UM_ERROR_REPORT, MPFROMLONG(ERROR_CANNOT_OPEN), MPFROMP(copy))) std::free(copy);
}

void PostingReportSink::Progress() { WinPostMsg(hwndReceiver_, UM_PROGRESS, MPVOID, MPVOID); }

void PostingReportSink::Done() { WinPostMsg(hwndReceiver_, UM_LOADER_DONE, MPVOID, MPVOID); }
