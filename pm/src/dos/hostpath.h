// Names as the application writes them, turned into host paths in one place:
// backslashes become '/', a drive letter becomes the directory the profile
// configures for it (application "PM_Drives", keys "C", "D", ...), and where
// the exact name does not exist each component is matched without regard to
// case, as on the file systems the names were written for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm {

// The host path for name, or nothing when it names a drive that is not
// configured. A name whose components cannot all be found keeps the rest as
// written, so that a file about to be created still gets its name.
std::optional<std::string> MapHostPath(std::string_view name);

}  // namespace pm
