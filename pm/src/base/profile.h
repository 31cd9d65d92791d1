// The user and system profiles: INI text files found through the environment.
// A profile is read on first use and read again when its file changes.
#pragma once

#include <pm/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace pm {

// Profiles larger than this are not read at all.
inline constexpr std::size_t kProfileMaxSize = 1 << 20;

// PM_USER_INI, else $XDG_CONFIG_HOME/kliv/user.ini, else ~/.config/kliv/user.ini;
// empty when none of these can be formed.
std::string UserProfilePath();
// PM_SYSTEM_INI, else kliv/system.ini in the first folder along XDG_CONFIG_DIRS
// (/etc/xdg when unset) that has one, else in the first of those folders.
std::string SystemProfilePath();

// The value of key in application app. HINI_PROFILE looks in the user profile
// first and then in the system profile; HINI_USERPROFILE and HINI_SYSTEMPROFILE
// look in one. Any other handle, and a missing file, section or key, gives nothing.
std::optional<std::string> QueryProfileString(HINI hini, std::string_view app, std::string_view key);

}  // namespace pm
