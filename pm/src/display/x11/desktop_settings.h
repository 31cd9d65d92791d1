// The desktop's settings daemon (behind WinQueryDesktopSetting), asked over XCB: its replies and errors come
// back to the one request that asked, so the question can run beside SDL's
// start, which has Xlib's error handlers to itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm {

// The string setting called name of the settings daemon (XSETTINGS) of the
// display named by DISPLAY, such as Net/IconThemeName; nothing without an X
// display, a daemon or that setting. The daemon's settings are read once,
// over a short connection of their own.
std::optional<std::string> X11DesktopSetting(std::string_view name);

}  // namespace pm
