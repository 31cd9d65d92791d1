// What only Xlib tells about an X host: its X resources. The only code that
// includes Xlib.
#pragma once

#include "display/host_mapping.h"

#include <optional>
#include <string>

namespace pm {

// Makes Xlib safe for connections on several threads at once, and a lost
// connection to the X server the end of the program (EndForLostHost) instead
// of Xlib's exit, whose handlers would call into the dead connection again.
// Called before a second thread uses Xlib: here SDL's start runs beside
// X11UsableArea.
void X11PrepareProcess();

// The usable area of the monitor under the pointer on the X display named by
// DISPLAY, as SDL's X11 video reckons it (the monitor's bounds within the
// window manager's work area), asked once over a short connection of its own
// so that SDL's start need not wait for it; nothing without an X display.
std::optional<HostRect> X11UsableArea();

// The X resource Xft.dpi of the display named by DISPLAY; nothing without an
// X display or without that resource. Asked together with X11UsableArea, once.
std::optional<std::string> X11XftDpi();

// Adds _NET_WM_STATE_MODAL to the state of a window that is not mapped yet,
// so that the window manager keeps it modal for the window it is transient
// for. display is the Display of the window's connection.
void X11MarkModal(void *display, unsigned long window);

// Gives a window that is not mapped yet the type of a dialog: a window
// transient for another is one (as a window manager takes such a window
// without a type), which SDL's own type "normal" would hide; a tiling window
// manager then lets it float above its owner instead of sharing the screen.
void X11MarkDialog(void *display, unsigned long window);

// Waits until the server has handled every request sent on the connection,
// then takes the window's Expose events that have come in by then out of the
// connection's queue: the exposures that mapping the window caused, which its
// first full copy, made after this, covers.
void X11DropExposesSoFar(void *display, unsigned long window);

// The descriptor of the connection display (a Display) reads from.
int X11ConnectionFd(void *display);

}  // namespace pm
