#include "core/window_table.h"

#include "base/handle_table.h"

namespace pm {

namespace {

HandleTable<Window, HandleKind::Window> &Windows() {
  static HandleTable<Window, HandleKind::Window> table;
  return table;
}

Window &Root(HWND hwnd) {
  static Window desktop = [] {
    Window w;
    w.hwnd = HWND_DESKTOP;
    w.style = 0x80000000;  // always visible
    return w;
  }();
  static Window object = [] {
    Window w;
    w.hwnd = HWND_OBJECT;
    return w;
  }();
  return hwnd == HWND_DESKTOP ? desktop : object;
}

}  // namespace

Window *FindWindow(HWND hwnd) {
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return &Root(hwnd);
  return Windows().Find(hwnd);
}

Window *FindRealWindow(HWND hwnd) { return Windows().Find(hwnd); }

HWND AddWindow(std::unique_ptr<Window> window) {
  Window *record = window.get();
  HWND hwnd = Windows().Add(std::move(window));
  // The handle exists only after the add, so it is written through the raw pointer taken before
  // the move.
  if (hwnd != NULLHANDLE) record->hwnd = hwnd;
  return hwnd;
}

std::unique_ptr<Window> RemoveWindow(HWND hwnd) { return Windows().Remove(hwnd); }

std::shared_ptr<MessageQueue> QueueOfWindow(HWND hwnd) {
  std::shared_ptr<MessageQueue> queue;
  // Copying the shared pointer keeps the queue alive for the caller even if the window goes away
  // afterwards.
  Windows().Visit(hwnd, [&](const Window &w) { queue = w.queue; });
  return queue;
}

HAB AnchorOfWindow(HWND hwnd) {
  HAB hab = NULLHANDLE;
  Windows().Visit(hwnd, [&](const Window &w) { hab = w.hab; });
  return hab;
}

const WindowClass *ClassOfWindow(HWND hwnd) {
  const WindowClass *windowClass = nullptr;
  Windows().Visit(hwnd, [&](const Window &w) { windowClass = w.windowClass; });
  return windowClass;
}

bool IsLiveWindow(HWND hwnd) {
  return Windows().Visit(hwnd, [](const Window &) {});
}

}  // namespace pm
