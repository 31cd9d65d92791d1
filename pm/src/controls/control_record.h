// A control's state record, kept in one of its class's own window words
// (never QWL_USER, which belongs to the application), and the guard that keeps
// it alive while the control's procedure runs. The owner may destroy the
// control while it handles a notification the control sent: the record then
// outlives WM_DESTROY until the outermost call of the procedure returns, and
// every path that sent something checks destroyed before it goes on.
#pragma once

#include <pm/win.h>

#include <memory>

namespace pm {

// What every record carries for the guard.
struct RecordLife {
  int uses = 0;
  bool destroyed = false;  // the window is gone; the last use frees the record
};

template <class Record, LONG kWord>
class ControlRecord {
 public:
  // The record of the window, or nullptr before WM_CREATE and after WM_DESTROY.
  static Record *Of(HWND hwnd) { return static_cast<Record *>(WinQueryWindowPtr(hwnd, kWord)); }

  // WM_CREATE: gives the window its record; nullptr when the window has no
  // room for it (a class registered with too few words).
  static Record *Attach(HWND hwnd, std::unique_ptr<Record> record) {
    if (!WinSetWindowPtr(hwnd, kWord, record.get())) return nullptr;
    return record.release();
  }

  // WM_DESTROY: takes the record from the window; it is freed now, or when
  // the outermost use of it ends.
  static void Detach(HWND hwnd) {
    Record *record = Of(hwnd);
    if (!record) return;
    WinSetWindowPtr(hwnd, kWord, nullptr);
    record->destroyed = true;
    if (record->uses == 0) std::unique_ptr<Record> release(record);
  }

  // The record of a window held for one call of the procedure.
  class Use {
   public:
    explicit Use(HWND hwnd) : Use(Of(hwnd)) {}
    explicit Use(Record *record) : record_(record) {
      if (record_) ++record_->uses;
    }
    ~Use() {
      if (record_ && --record_->uses == 0 && record_->destroyed) std::unique_ptr<Record> release(record_);
    }
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;

    explicit operator bool() const { return record_ != nullptr; }
    Record &operator*() const { return *record_; }
    Record *operator->() const { return record_; }

   private:
    Record *record_;
  };
};

}  // namespace pm
