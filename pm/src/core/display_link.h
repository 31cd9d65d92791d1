// The window system's side of the display: the thread that first makes a
// top-level window opens the display and from then on waits in it, takes its
// input and hands it the stack of top-level surfaces.
#pragma once

#include "core/thread_state.h"

namespace pm {

// Opens the display for the calling thread when it has none yet.
void AttachDisplay(ThreadState &state);
bool IsDisplayThread(const ThreadState &state);
// The thread's queue is going away; a later one attaches afresh.
void DetachDisplay(ThreadState &state);

// Takes the host's input from the display and keeps it, in order, for
// DeliverNextInput; the display has nothing left to wake the thread for.
void PumpDisplayInput(ThreadState &state);
// Gives the oldest kept input event to its window (found now, with the
// capture and focus as the messages before it left them); false when none.
bool DeliverNextInput(ThreadState &state);
// Gives the display the thread's top-level windows when something changed;
// true when it did.
bool PresentTopLevels(ThreadState &state);
// True when PresentTopLevels would have something to show.
bool TopLevelsChanged(const ThreadState &state);
// True when PresentTopLevels would show a window that is not on the display
// yet or take one away that is: a host window has to appear or go.
bool ShownTopLevelsChanged(const ThreadState &state);
// True while the display is still starting: a loop goes on handling messages
// instead of waiting for it to show the first picture.
bool DisplayNotReadyYet();
// Called when a message loop has nothing to do; true when the program should
// end now (a snapshot run).
bool DisplayWantsEnd(ThreadState &state);

}  // namespace pm
