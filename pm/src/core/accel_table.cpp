// Accelerator tables: loaded from resources or made from ACCEL records, kept
// in a handle table, set on windows or on the queue of a thread.
#include "core/accel.h"
#include "base/handle_table.h"
#include "core/restables.h"
#include "core/resources.h"
#include "core/window_table.h"

#include <pm/accel.h>
#include <pm/win.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pm {

namespace {

// Keeps accelerator tables behind handles and turns a WM_CHAR into a command message. Loading or
// creating a table copies its records and gives out a handle, which WinSetAccelTable then stores
// either for a window, in a map shared by the threads under a mutex, or for the calling thread.
// TranslateWithAccelTables picks the handles to try, and WinTranslateAccel does the matching and
// rewrites the QMSG in place.
struct AccelTable {
  std::vector<ACCEL> entries;
};

using AccelTables = HandleTable<AccelTable, HandleKind::Accel>;

AccelTables &Tables() {
  static AccelTables tables;
  return tables;
}

// Tables set on windows, by window; any thread may set one.
struct WindowTables {
  std::mutex mutex;
  std::map<HWND, HACCEL> byWindow;
};

WindowTables &OfWindows() {
  static WindowTables tables;
  return tables;
}

// thread_local gives each thread its own slot, so no lock is needed; callers assign through the
// returned reference.
HACCEL &QueueTable() {
  thread_local HACCEL table = NULLHANDLE;
  return table;
}

// Upper bound on entries: more than any keyboard can hold.
constexpr ULONG kMaxEntries = 4096;

// Ctrl and Alt must agree both ways: an entry for Ctrl+S does not match Ctrl+Alt+S. An entry with
// both AF_VIRTUALKEY and AF_CHAR is judged as a virtual key alone.
bool Matches(const ACCEL &entry, USHORT fs, USHORT character, USHORT virtualKey) {
  const bool ctrl = (fs & KC_CTRL) != 0, alt = (fs & KC_ALT) != 0, shift = (fs & KC_SHIFT) != 0;
  if (((entry.fs & AF_CONTROL) != 0) != ctrl || ((entry.fs & AF_ALT) != 0) != alt) return false;
  if (entry.fs & AF_VIRTUALKEY)
    return (fs & KC_VIRTUALKEY) && virtualKey == entry.key && ((entry.fs & AF_SHIFT) != 0) == shift;
  // A character already says whether Shift was down.
  if (entry.fs & AF_CHAR) return (fs & KC_CHAR) && character == entry.key;
  return false;
}

// Copies the handle out, so the mutex is free again before the table is searched.
HACCEL TableOfWindow(HWND hwnd) {
  WindowTables &tables = OfWindows();
  std::lock_guard lock(tables.mutex);
  auto it = tables.byWindow.find(hwnd);
  return it == tables.byWindow.end() ? NULLHANDLE : it->second;
}

}  // namespace

bool TranslateWithAccelTables(HWND hwnd, QMSG &qmsg) {
  HACCEL table = TableOfWindow(hwnd);
  // The window's own table wins over the queue's for the same key. A second try is possible
  // because WinTranslateAccel leaves qmsg untouched when it returns FALSE.
  if (table != NULLHANDLE && WinTranslateAccel(NULLHANDLE, hwnd, table, &qmsg)) return true;
  HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  if (parent != HWND_DESKTOP || QueueTable() == NULLHANDLE) return false;
  return WinTranslateAccel(NULLHANDLE, hwnd, QueueTable(), &qmsg) != FALSE;
}

}  // namespace pm

using namespace pm;

HACCEL WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccel) {
  std::optional<std::vector<AccelEntry>> entries =
      DecodeAccelTable(FindResource(hmod, ResourceType::AccelTable, idAccel));
  if (!entries || entries->size() > kMaxEntries) return NULLHANDLE;
  auto table = std::make_unique<AccelTable>();
  for (const AccelEntry &e : *entries) table->entries.push_back(ACCEL{e.fs, e.key, e.cmd});
  return Tables().Add(std::move(table));
}

HACCEL WinCreateAccelTable(HAB, PACCELTABLE pAccelTable) {
  if (!pAccelTable || pAccelTable->cAccel > kMaxEntries) return NULLHANDLE;
  auto table = std::make_unique<AccelTable>();
  // The records are copied, so the caller keeps ownership of pAccelTable; a cAccel of 0 makes an
  // empty table.
  table->entries.assign(pAccelTable->aaccel, pAccelTable->aaccel + pAccelTable->cAccel);
  return Tables().Add(std::move(table));
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
  if (!Tables().Remove(haccel)) return FALSE;
  {
    WindowTables &tables = OfWindows();
    std::lock_guard lock(tables.mutex);
    // Several windows may share one table, so every entry with this handle goes.
    std::erase_if(tables.byWindow, [haccel](const auto &entry) { return entry.second == haccel; });
  }
  if (QueueTable() == haccel) QueueTable() = NULLHANDLE;
  return TRUE;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
  // NULLHANDLE skips the lookup because it is how a table is taken off a window or queue.
  if (haccel != NULLHANDLE && !Tables().Find(haccel)) return FALSE;
  if (hwndFrame == NULLHANDLE) {
    QueueTable() = haccel;
    return TRUE;
  }
  if (!IsLiveWindow(hwndFrame)) return FALSE;
  WindowTables &tables = OfWindows();
  std::lock_guard lock(tables.mutex);
  // Tables of windows that are gone are dropped as new ones are set; handles never come back.
  std::erase_if(tables.byWindow, [](const auto &entry) { return !IsLiveWindow(entry.first); });
  if (haccel == NULLHANDLE)
    tables.byWindow.erase(hwndFrame);
  else
    tables.byWindow[hwndFrame] = haccel;
  return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame) {
  if (hwndFrame == NULLHANDLE) return QueueTable();
  return TableOfWindow(hwndFrame);
}

BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
  if (!pqmsg || pqmsg->msg != WM_CHAR) return FALSE;
  const USHORT fs = SHORT1FROMMP(pqmsg->mp1);
  if (fs & KC_KEYUP) return FALSE;
  const USHORT character = SHORT1FROMMP(pqmsg->mp2);
  const USHORT virtualKey = SHORT2FROMMP(pqmsg->mp2);
  USHORT cmd = 0, flags = 0;
  bool found = false;
  // The first match in table order wins; its command and flags are copied out for use after the
  // visit.
  Tables().Visit(haccel, [&](const AccelTable &table) {
    for (const ACCEL &entry : table.entries)
      if (Matches(entry, fs, character, virtualKey)) {
        cmd = entry.cmd;
        flags = entry.fs;
        found = true;
        return;
      }
  });
  // An entry with command 0 translates nothing, yet it ends the search, so a later entry for the
  // same key is not tried.
  if (!found || cmd == 0) return FALSE;
  pqmsg->hwnd = hwnd;
  // AF_SYSCOMMAND wins when AF_HELP is set too.
  pqmsg->msg = (flags & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (flags & AF_HELP) ? WM_HELP : WM_COMMAND;
  pqmsg->mp1 = MPFROMSHORT(cmd);
  pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  return TRUE;
}
