// The table of live windows and the two roots of the window trees, the
// desktop and the object window.
#pragma once

#include "core/window.h"

#include <pm/types.h>

#include <memory>

namespace pm {

// The window of a handle, the desktop and object roots included, or nullptr.
// Only the thread that owns the window may use the record.
Window *FindWindow(HWND hwnd);
// Like FindWindow, but only for real windows (not the roots).
Window *FindRealWindow(HWND hwnd);

HWND AddWindow(std::unique_ptr<Window> window);
// Takes the window out of the table; its handle is stale from now on.
std::unique_ptr<Window> RemoveWindow(HWND hwnd);

// Any thread: the queue and the anchor block of the thread that owns a window.
std::shared_ptr<MessageQueue> QueueOfWindow(HWND hwnd);
HAB AnchorOfWindow(HWND hwnd);
// Any thread: the class a window was made of, or nullptr.
const WindowClass *ClassOfWindow(HWND hwnd);
bool IsLiveWindow(HWND hwnd);

}  // namespace pm
