// Platform settings: an environment variable overrides the profile entry of
// the same meaning (user profile first, then the system profile).
#pragma once

#include <optional>
#include <string>

namespace pm {

// The value of the environment variable envName when it is set and not empty,
// else the profile value of key in the application section "PM_Platform".
// Examples: ("PM_DISPLAY", "Display"), ("PM_SCREEN", "Screen"), ("PM_CODEPAGE", "CodePage").
std::optional<std::string> PlatformSetting(const char *envName, const char *key);

}  // namespace pm
