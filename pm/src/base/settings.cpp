/*
 * Looks in the environment first, then in the profile. An empty variable counts as unset, and a
 * null name skips its source.
 */
#include "base/settings.h"

#include <pm/types.h>

#include "base/profile.h"

#include <cstdlib>

namespace pm {

std::optional<std::string> PlatformSetting(const char *envName, const char *key) {
  if (envName != nullptr) {
    const char *v = std::getenv(envName);
    if (v != nullptr && *v != '\0') return std::string(v);
  }
  if (key == nullptr) return std::nullopt;
  return QueryProfileString(HINI_PROFILE, "PM_Platform", key);
}

}  // namespace pm
