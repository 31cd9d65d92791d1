// The shape of the window trees: siblings in z-order, linking and
// unlinking, and destroying a window with everything below it.
#pragma once

#include "core/msg_queue.h"
#include "core/window.h"

#include <pm/types.h>

#include <vector>

namespace pm {

// Puts child into parent's list: at the top, at the bottom or behind a sibling
// (behind an unknown sibling: at the top).
void LinkChild(Window &parent, HWND child, HWND insertBehind);
void UnlinkChild(Window &parent, HWND child);
// A copy of a window's children, top first. The lists of the desktop and the
// object window are shared by all threads, so they are only read this way.
std::vector<HWND> ChildrenOf(const Window &parent);

// Sends WM_DESTROY to the window and then to its descendants, each before its
// own children, and frees them bottom-up. The calling thread must own it.
bool DestroyWindowTree(HWND hwnd);

// Destroys every window of the queue's thread (when the queue goes away).
void DestroyWindowsOfQueue(MessageQueue &queue);

}  // namespace pm
