/*
 * Gives the loader a window to post to and turns what arrives into Report values. The constructor
 * puts its handle into start_data, Drain empties the queue, and the destructor undoes both.
 * ReportText later builds the message from a string resource.
 */
#include "reports.h"

#include <pm/res.h>
#include <pm/win.h>

#include <cstdio>
#include <cstdlib>

#include "content/globals.h"
#include "content/textparse.h"

namespace kvc {

namespace {

constexpr PCSZ REPORT_CLASS = "KvcReports";
constexpr ULONG IDS_MISSING_QUOTE = 4355;
constexpr ULONG IDS_PARSING_ERROR = 4356;

MRESULT wpReports(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// The queue has to exist before the window, whose posted messages go to the queue of the thread
// that created it.
ReportWindow::ReportWindow() {
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  WinRegisterClass(hab_, REPORT_CLASS, wpReports, 0, 0);
  hwnd_ = WinCreateWindow(HWND_OBJECT, REPORT_CLASS, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr,
                          nullptr);
  start_data.hwndStartup = hwnd_;
}

// Draining first frees the names still held by unread messages of files that could not be opened.
ReportWindow::~ReportWindow() {
  std::vector<Report> rest;
  Drain("", &rest);
  start_data.hwndStartup = NULLHANDLE;
  WinDestroyWindow(hwnd_);
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
}

void ReportWindow::Drain(const std::string &file, std::vector<Report> *reports) {
  QMSG qmsg;
  // WinPeekMsg does not wait, so the loop ends once the queue is empty. Messages of other kinds
  // are removed and dropped.
  while (WinPeekMsg(hab_, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
    if (qmsg.msg != UM_ERROR_REPORT) continue;
    Report report{LONGFROMMP(qmsg.mp1), 0, file};
    if (report.kind == ERROR_CANNOT_OPEN) {
      // The name is a malloc'd copy that the receiver owns.
      auto *name = static_cast<char *>(PVOIDFROMMP(qmsg.mp2));
      report.file = name != nullptr ? name : "";
      std::free(name);
    } else {
      report.line = LONGFROMMP(qmsg.mp2);
    }
    reports->push_back(std::move(report));
  }
}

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
