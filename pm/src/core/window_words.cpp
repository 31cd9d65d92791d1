// Window words and WinSubclassWindow.
#include "core/access_hook.h"
#include "core/thread_state.h"
#include "core/window_table.h"

#include <pm/win.h>

#include <cstring>

namespace pm {

namespace {

// The record of a window the calling thread owns, or nullptr.
Window *OwnWindow(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  // The record is used without a lock. Instead, only the thread that owns the window's queue gets
  // it, and a call from another thread fails just like one with a stale handle.
  if (!window || window->queue->Owner() != std::this_thread::get_id()) return nullptr;
  return window;
}

// The bytes [index, index + size) of the class's words, or nullptr when they do not fit.
std::byte *WordBytes(Window &window, LONG index, std::size_t size) {
  if (index <= 0) return nullptr;
  std::size_t start = static_cast<std::size_t>(index);
  // Testing start first keeps the subtraction from wrapping, and subtracting avoids an overflow in
  // start + size. With 8 bytes of words and a size of 4, start 4 fits, but start 5 leaves only 3
  // bytes and fails.
  if (start > window.words.size() || size > window.words.size() - start) return nullptr;
  return window.words.data() + start;
}

template <typename T>
bool ReadWord(Window &window, LONG index, T &value) {
  std::byte *bytes = WordBytes(window, index, sizeof(T));
  if (!bytes) return false;
  // Copied bytewise because an index need not be aligned for T.
  std::memcpy(&value, bytes, sizeof(T));
  return true;
}

template <typename T>
bool WriteWord(Window &window, LONG index, T value) {
  std::byte *bytes = WordBytes(window, index, sizeof(T));
  if (!bytes) return false;
  std::memcpy(bytes, &value, sizeof(T));
  return true;
}

}  // namespace

}  // namespace pm

using namespace pm;

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  Window *window = OwnWindow(hwnd);
  if (!window) return 0;
  switch (index) {
    // The pointer, ULONG and USHORT calls share the one userPtr field; this one returns as much of
    // it as a ULONG holds.
    case QWL_USER: return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(window->userPtr));
    case QWL_STYLE: return window->style;
    case QWL_HMQ: return window->queue->Handle();
    default: break;
  }
  ULONG value = 0;
  // A stored 0 and a failed read look the same to the caller.
  return ReadWord(*window, index, value) ? value : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  switch (index) {
    case QWL_USER: window->userPtr = reinterpret_cast<void *>(static_cast<std::uintptr_t>(ul)); return TRUE;
    case QWL_STYLE:
      window->style = ul;
      NotifyAccess(window->hwnd, AccessChange::States);
      return TRUE;
    default: break;
  }
  return WriteWord(*window, index, ul) ? TRUE : FALSE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  Window *window = OwnWindow(hwnd);
  if (!window) return nullptr;
  if (index == QWL_USER) return window->userPtr;
  if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(window->proc);
  PVOID value = nullptr;
  return ReadWord(*window, index, value) ? value : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  if (index == QWL_USER) {
    window->userPtr = p;
    return TRUE;
  }
  // The word is as wide as a pointer, so on a 64-bit host it needs 8 bytes from index on.
  return WriteWord(*window, index, p) ? TRUE : FALSE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  Window *window = OwnWindow(hwnd);
  if (!window) return 0;
  if (index == QWS_ID) return window->id;
  if (index == QWL_USER) return static_cast<USHORT>(reinterpret_cast<std::uintptr_t>(window->userPtr));
  USHORT value = 0;
  return ReadWord(*window, index, value) ? value : 0;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  Window *window = OwnWindow(hwnd);
  if (!window) return FALSE;
  if (index == QWS_ID) {
    window->id = us;
    return TRUE;
  }
  if (index == QWL_USER) {
    // Widened with zeros over the whole field: after storing 7, WinQueryWindowPtr returns the
    // address 7.
    window->userPtr = reinterpret_cast<void *>(static_cast<std::uintptr_t>(us));
    return TRUE;
  }
  return WriteWord(*window, index, us) ? TRUE : FALSE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  Window *window = OwnWindow(hwnd);
  if (!window || !pfnwp) return nullptr;
  // The caller gets the old procedure so that the new one can pass messages on to it. A null pfnwp
  // is refused above and leaves the window as it was.
  PFNWP previous = window->proc;
  window->proc = pfnwp;
  return previous;
}
