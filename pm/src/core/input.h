// Host input turned into the window system's messages: mouse messages to the
// window under the pointer (or the one that captured it), keys to the focus
// window, nothing to a disabled window.
#pragma once

#include "core/thread_state.h"
#include "display/backend.h"

namespace pm {

// Queues the messages of one input event on the thread's queue.
void DeliverInput(ThreadState &state, const InputEvent &event);

// Packs a character for WM_CHAR: its bytes in the process code page, the
// first in the low byte; 0 when the code page has no such character. Only in
// UTF-8 may it take more than two bytes.
ULONG CharacterInCodePage(ULONG character);

}  // namespace pm
