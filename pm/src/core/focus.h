// The focus window, the active top-level window and the mouse capture, for
// the whole desktop.
#pragma once

#include "core/window.h"

#include <pm/types.h>

namespace pm {

HWND FocusWindow();
HWND ActiveWindow();
HWND CaptureWindow();

// Gives the focus to hwnd (NULLHANDLE: nobody), activating its top-level
// window: WM_SETFOCUS to the old focus, WM_ACTIVATE to the old and new active
// windows, WM_SETFOCUS to the new focus.
void MoveFocus(HWND hwnd);
// Makes the top-level window active and brings it to the top; the focus
// moves into it when it is elsewhere.
void ActivateTopLevel(HWND top);
void DeactivateTopLevel(HWND top);
// Where the focus goes when top becomes active again: the window inside it
// that had the focus last, while it can still take it; else top.
HWND FocusOnActivation(HWND top);
// A top-level window that is active and goes away (hidden or destroyed)
// hands the activation on: to its owner's top-level window, else to the
// topmost one that can take it; the focus goes back to where it was there.
void HandOnActivation(HWND top);

// A window that is hidden, disabled or destroyed gives up the focus (to its
// parent when that can take it), the activation and the capture.
void LoseFocusFrom(const Window &w);
// Forgets a destroyed window without sending it anything.
void ForgetWindow(HWND hwnd);

// Whether w is hwnd or below it.
bool IsWithin(HWND w, HWND ancestor);

}  // namespace pm
