#include "content/report_post.h"

#include <cstdlib>
#include <cstring>

namespace {

// Posts a copy of name that the receiver owns and frees.
void PostName(HWND hwnd, ULONG msg, MPARAM mp1, PCSZ name) {
  PSZ copy = strdup(name);
  if (copy == nullptr) return;
  if (!WinPostMsg(hwnd, msg, mp1, MPFROMP(copy))) std::free(copy);
}

}  // namespace

void PostingReportSink::BeginFile(PCSZ name) {
  file_ = name != nullptr ? name : "";
  fileTold_ = false;
}

void PostingReportSink::LineFault(ULONG kind, LONG line) {
  if (!fileTold_) {
    PostName(hwndReceiver_, UM_DATA_FILE, MPVOID, file_.c_str());
    fileTold_ = true;
  }
  WinPostMsg(hwndReceiver_, UM_ERROR_REPORT, MPFROMLONG(kind), MPFROMLONG(static_cast<ULONG>(line)));
}

void PostingReportSink::FileUnopened(PCSZ name) {
  PostName(hwndReceiver_, UM_ERROR_REPORT, MPFROMLONG(ERROR_CANNOT_OPEN), name);
}

void PostingReportSink::Progress() { WinPostMsg(hwndReceiver_, UM_PROGRESS, MPVOID, MPVOID); }

void PostingReportSink::Done() { WinPostMsg(hwndReceiver_, UM_LOADER_DONE, MPVOID, MPVOID); }
