/*
 * Collects the loader's error reports through a real message queue. The constructor publishes an
 * object window in start_data.hwndStartup, reports wait in the queue as posted messages, and
 * Take() decodes them into LoaderReport values that tests can compare and print.
 */
#include "report_queue.h"

#include <pm/win.h>

#include <cstdlib>

#include "content/globals.h"

namespace {

constexpr ULONG UM_ERROR_REPORT = WM_USER + 4;
constexpr ULONG KIND_CANNOT_OPEN = 3;

MRESULT ReportWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

std::ostream &operator<<(std::ostream &os, const LoaderReport &r) {
  os << "{kind " << r.kind;
  if (r.kind == KIND_CANNOT_OPEN) return os << ", file \"" << r.file << "\"}";
  return os << ", line " << r.line << "}";
}

ReportQueue::ReportQueue() {
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  WinRegisterClass(hab_, "TestLoaderReports", ReportWindowProc, 0, 0);
  hwnd_ = WinCreateWindow(HWND_OBJECT, "TestLoaderReports", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                          nullptr, nullptr);
  start_data.hwndStartup = hwnd_;
}

ReportQueue::~ReportQueue() {
  // Drains the queue while it still exists, so that file names in reports no test took are freed.
  Take();
  start_data.hwndStartup = NULLHANDLE;
  WinDestroyWindow(hwnd_);
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
}

std::vector<LoaderReport> ReportQueue::Take() {
  std::vector<LoaderReport> reports;
  QMSG qmsg;
  while (WinPeekMsg(hab_, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
    // Other messages are removed from the queue and dropped, not dispatched.
    if (qmsg.msg != UM_ERROR_REPORT) continue;
    LoaderReport r{LONGFROMMP(qmsg.mp1), 0, {}};
    if (r.kind == KIND_CANNOT_OPEN) {
      // For this kind mp2 carries a malloc'ed name that the receiver owns; it is copied into the
      // report before it is freed.
      auto *name = static_cast<char *>(PVOIDFROMMP(qmsg.mp2));
      r.file = name;
      std::free(name);
    } else {
      r.line = LONGFROMMP(qmsg.mp2);
    }
    reports.push_back(std::move(r));
  }
  return reports;
}
