// The program launcher: starts the program of a list entry as a new session.
#pragma once

#include "content/globals.h"

// Sets the entry's working directory, resolves its program and parameters,
// runs command files through CMD.EXE and starts the session. 0 when the session
// was started; otherwise the return code of the step that failed (also a
// working directory that is named but cannot be entered), and
// ERROR_BUFFER_OVERFLOW when a resolved name would not fit its buffer.
ULONG LaunchProgram(ITEM_PTR item_ptr);
