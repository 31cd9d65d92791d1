// What only Xlib tells about an X host: its X resources. The only code that
// includes Xlib.
#pragma once

#include <optional>
#include <string>

namespace pm {

// The X resource Xft.dpi of the display named by DISPLAY; nothing without an
// X display or without that resource.
std::optional<std::string> X11XftDpi();

}  // namespace pm
