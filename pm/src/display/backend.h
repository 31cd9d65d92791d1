// The display backends behind one small interface. The core owns windows and
// their surfaces; a backend only shows the desktop surface and turns host
// input into neutral events. Every call has a default, so callers never test
// for a missing entry.
#pragma once

#include "display/display_layer.h"
#include "display/host_mapping.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <poll.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm {

// Host* events tell what the host did to the host window of a top-level
// window (hwnd): moved or sized it (HostPlace: x, y, cx, cy), asked to close
// it, minimised or restored it, maximised it or gave it back its place
// (HostMaximize, HostUnmaximize), gave it the focus; HostDeactivate: the focus
// went to another program.
enum class InputKind {
  MouseMove, ButtonDown, ButtonUp, Wheel, Key, Char, Quit,
  HostPlace, HostClose, HostMinimize, HostRestore, HostMaximize, HostUnmaximize, HostActivate, HostDeactivate,
};

// One input event in desktop coordinates (origin lower left, y upwards).
struct InputEvent {
  InputKind kind = InputKind::MouseMove;
  LONG x = 0;
  LONG y = 0;
  int button = 0;          // 1 left, 2 right, 3 middle
  LONG wheel = 0;          // Wheel: the turn in WHEEL_DELTA units a notch, positive away from the user
  ULONG time = 0;          // milliseconds, monotonic
  USHORT virtualKey = 0;   // VK_* for keys without a character, else 0
  ULONG character = 0;     // Unicode scalar value for Char events
  USHORT scanCode = 0;
  bool keyUp = false;
  bool repeat = false;
  // Where someone sees every key (DisplayWantEveryKey), for a Key: a press
  // that windows do not get (the text it types, if any, comes as Char events
  // after it), and the key as the host's keyboard names it: an X keysym (0:
  // not known), its hardware code and the modifiers held before it, as X's
  // state mask.
  bool notForWindows = false;
  ULONG keySym = 0;
  USHORT keyCode = 0;
  ULONG keyState = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  HWND hwnd = NULLHANDLE;  // Host* events: the top-level window
  LONG cx = 0;             // HostPlace: the new size
  LONG cy = 0;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Called on the owning thread before StartHost or Init: sets what the
  // host's libraries read from the environment, before any other thread could.
  virtual void PrepareHost() {}
  // True when the display starts on a thread of its own beside the program's
  // own start-up (StartHost and Init there), to be taken over at its first use.
  virtual bool StartsBeside() const { return false; }
  // True when every top-level window has a host window of its own: nothing
  // then shows the composed desktop.
  virtual bool ShowsHostWindows() const { return false; }
  // Starts what the display needs of the host before the desktop's size is
  // known; false when it cannot, with the reason in StartFailure.
  virtual bool StartHost() { return true; }
  virtual std::string StartFailure() const { return {}; }
  // Opens the display with a desktop of the given size; false when it cannot.
  virtual bool Init(LONG cx, LONG cy) = 0;
  virtual void Quit() {}
  // Shows the changed rectangles of the composed desktop.
  virtual void Present(const Surface &desktop, std::span<const RECTL> dirty) { (void)desktop; (void)dirty; }
  // Takes the stack of top-level windows (bottom first) before the desktop is
  // composed, for a backend that shows each in a host window of its own.
  virtual void PresentWindows(std::span<const DisplayLayer> layers) { (void)layers; }
  // The host's monitors (their usable areas) in desktop coordinates, where the
  // program places its host windows itself; they may lie beside the desktop.
  // None where the host alone places windows (a Wayland compositor).
  virtual std::vector<RECTL> Monitors() const { return {}; }
  // Where the desktop rectangle r, in the top-level window top that covers
  // topRect, shows on the host's screen: in host units from the screen's top
  // left, as the host window lies now. Nothing where no host shows it.
  virtual std::optional<HostRect> HostRectOf(HWND top, const RECTL &topRect, const RECTL &r) const {
    (void)top; (void)topRect; (void)r;
    return std::nullopt;
  }
  // Takes the next pending input event without waiting; false when there is none.
  virtual bool PollEvent(InputEvent &event) { (void)event; return false; }
  // Waits until an event may be pending, Wake() is called, or the timeout
  // (milliseconds, negative: no limit) passes.
  virtual void WaitEvent(LONG timeoutMs) = 0;
  // The same, ending too when one of fds is ready, their revents filled. A
  // backend that cannot wait on descriptors waits as WaitEvent does and looks
  // at them when its wait is over.
  virtual void WaitEventOn(LONG timeoutMs, std::span<struct pollfd> fds) {
    WaitEvent(timeoutMs);
    if (!fds.empty()) ::poll(fds.data(), fds.size(), 0);
  }
  // Any thread: ends a WaitEvent in progress or the next one.
  virtual void Wake() = 0;
  virtual const char *Name() const = 0;
};

}  // namespace pm
