// The message box as the other controls see it.
#pragma once

#include <pm/types.h>

#include <string>

namespace pm {

// The window is a message box's frame; its text is what the box says.
bool IsMessageBox(HWND hwnd);
std::string MessageBoxText(HWND hwnd);

}  // namespace pm
