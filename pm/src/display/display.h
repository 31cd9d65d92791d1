// The display as the window manager sees it: one open backend, the desktop
// surface that the compositor builds from the top-level windows, input from
// the host, and waiting for input or a wake-up.
//
// The thread that opens the display owns it: it updates, polls and waits.
// DisplayWake may be called from any thread. Input events carry message
// times (CurrentMsgTime), so that they compare with the queue's own.
//
// The window manager's loop, in outline:
//   while the queue is empty:
//     paint what is invalid; DisplayUpdate(stack of top-level windows)
//     if outermost loop and nothing left to paint: if DisplayIdle() close the main window
//     while DisplayPollInput(event): turn it into messages
//     if still nothing queued: DisplayWait(time to the next timer)
//   and that thread's queue waits through MakeDisplayWaiter (display_waiter.h),
//   so that WinPostMsg from any thread ends the wait with DisplayWake().
#pragma once

#include "display/backend.h"
#include "display/display_layer.h"
#include "gpi/surface.h"

#include <pm/types.h>

#include <poll.h>

#include <optional>
#include <string>
#include <vector>

namespace pm {

// Opens the display once: the backend named by PM_DISPLAY or the profile's
// "Display" setting, else sdl where a host display is reachable, else
// headless; when the chosen one cannot start, the next in that list. The
// desktop has the configured screen size. Later calls return true at once.
bool DisplayOpen();
// Closes the backend and drops the desktop. Any thread waiting in DisplayWait
// must have left it.
void DisplayClose();
bool DisplayIsOpen();
// True while the host's display is still starting on its own thread: nothing
// can be shown yet, and DisplayWait returns when it has started.
bool DisplayStarting();
// "headless", "sdl" or "sdl-desktop"; "" when closed.
const char *DisplayBackendName();
// True when a host display is reachable or the headless display is chosen on
// purpose. Asked by a program about to show its windows: a host display starts
// opening (DisplayOpen) while its server is asked whether it answers.
bool DisplayChosenOrReachable();
// The setting asks for a display that needs no host (headless).
bool DisplayWithoutHostChosen();
// True when every top-level window has a host window of its own (sdl).
bool DisplayShowsHostWindows();
// Where the program's windows can be placed, in desktop coordinates: the
// desktop itself where it is shown whole, else the host's monitors (none where
// the host alone places windows).
std::vector<RECTL> DisplayMonitors();

// Where the desktop rectangle r inside the top-level window top (which covers
// topRect) shows on the host's screen, in host units from its top left, as
// the host has placed the window; nothing where no host shows it (headless).
// The display's thread only.
std::optional<HostRect> DisplayHostRect(HWND top, const RECTL &topRect, const RECTL &r);

// Takes the stack of top-level windows (bottom first), recomposes the desktop
// where it changed and shows those rectangles.
void DisplayUpdate(std::vector<DisplayLayer> layers);

// The composed desktop; empty when the display is closed.
const Surface &DisplayDesktop();

// Next host input event without waiting; false when there is none.
bool DisplayPollInput(InputEvent &event);
// Waits for host input or DisplayWake, at most timeoutMs (negative: no limit).
// Works before DisplayOpen too, waiting for DisplayWake only.
void DisplayWait(LONG timeoutMs);

// Descriptors that another part of the program serves from the thread that
// runs the display (the accessibility bridge's bus connection): each wait of
// the display also ends when one of them is ready. Before the wait Prepare
// gives them (at most capacity) and may shorten the wait; after it Dispatch
// handles what became ready. Display thread only.
class DisplayWatch {
 public:
  virtual ~DisplayWatch() = default;
  virtual int Prepare(struct pollfd *fds, int capacity, LONG *timeoutMs) = 0;
  virtual void Dispatch(struct pollfd *fds, int count) = 0;
};
// watch must live until it is replaced (nullptr: none).
void DisplaySetWatch(DisplayWatch *watch);
// Lets the watch handle what is ready now, without waiting: for a thread kept
// busy by posts, which does not wait for a while. Display thread only.
void DisplayServeWatch();
// Someone sees every key before the windows do (assistive technologies): the
// host's keys then come named as the host names them (InputEvent's keySym,
// keyCode, keyState), presses that windows do not get among them. Any thread.
void DisplayWantEveryKey(bool wanted);
bool DisplayEveryKeyWanted();
// Any thread: ends a DisplayWait in progress, or makes the next one return at once.
void DisplayWake();
// True while some thread is inside DisplayWait (for tests that must post to a
// thread known to be waiting).
bool DisplayWaiting();

// The outermost message loop calls this when its queue is empty and nothing
// is left to paint, after DisplayUpdate. With PM_SNAPSHOT=FILE.png set, the
// first call writes the desktop to FILE.png and returns true: the program then
// ends as if its main window were closed. Otherwise false.
bool DisplayIdle();

// PNG of the composed desktop, or of one top-level window's own surface as of
// the last update. False when there is nothing to write or it cannot be written.
bool DisplayWriteDesktopPng(const std::string &path);
bool DisplayWriteWindowPng(HWND hwnd, const std::string &path);

}  // namespace pm
