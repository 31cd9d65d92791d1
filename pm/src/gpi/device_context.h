// Device contexts: memory contexts for bitmaps and the contexts of windows.
// A device context knows the one presentation space associated with it.
#pragma once

#include <pm/types.h>

#include <mutex>

namespace pm {

enum class DeviceKind { Memory, Window };

struct DeviceContext {
  DeviceKind kind = DeviceKind::Memory;
  HWND window = NULLHANDLE;  // for window contexts
  HPS ps = NULLHANDLE;       // the associated presentation space, if any
};

// Guards the links between device contexts, presentation spaces and
// selected bitmaps, which the loader thread and the main thread both make.
std::mutex &GraphicsLinkMutex();

// The live context, or nullptr. Only touch `ps` under GraphicsLinkMutex().
DeviceContext *FindDeviceContext(HDC hdc);

// A new context for a window (WinOpenWindowDC keeps one per window).
HDC OpenWindowDeviceContext(HWND hwnd);

}  // namespace pm
