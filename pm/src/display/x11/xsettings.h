// The settings that a desktop's settings daemon publishes to X programs
// (XSETTINGS: the _XSETTINGS_SETTINGS property of the window that owns the
// selection _XSETTINGS_S<screen>), such as the icon theme, Net/IconThemeName.
// The property's bytes come from another program and are read with every
// length checked.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pm {

// The value of the string setting called name in the property's bytes;
// nothing when there is none or the bytes are not well formed.
std::optional<std::string> XSettingString(std::span<const std::byte> property, std::string_view name);

}  // namespace pm
