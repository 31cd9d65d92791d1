// The records of dialog windows, one table per thread (windows belong to the
// thread that made them). Records of destroyed windows are dropped when the
// next dialog is made: their handles never come back.
#include "core/dialog.h"
#include "core/window_table.h"

#include <map>

namespace pm {

namespace {

std::map<HWND, DialogRecord> &Records() {
  thread_local std::map<HWND, DialogRecord> records;
  return records;
}

}  // namespace

DialogRecord *FindDialog(HWND hwnd) {
  auto &records = Records();
  auto it = records.find(hwnd);
  if (it == records.end()) return nullptr;
  if (!IsLiveWindow(hwnd)) {
    records.erase(it);
    return nullptr;
  }
  return &it->second;
}

DialogRecord &AddDialogRecord(HWND hwnd) {
  auto &records = Records();
  std::erase_if(records, [](const auto &entry) { return !IsLiveWindow(entry.first); });
  return records[hwnd];
}

}  // namespace pm
