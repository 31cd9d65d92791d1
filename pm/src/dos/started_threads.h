// The threads a program starts with DosStartThread, counted while they run,
// so that a snapshot run can tell when no more work is on its way.
#pragma once

namespace pm {

// Threads started with DosStartThread whose function has not returned yet.
int StartedThreadsRunning();

// hook runs on each such thread after its function has returned and it is no
// longer counted; the display sets one that wakes its waiting loop.
void SetStartedThreadEndHook(void (*hook)());

}  // namespace pm
