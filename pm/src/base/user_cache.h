// The user's cache folder for this system's files, and private folders in it.
#pragma once

#include <string>

namespace pm {

// $XDG_CACHE_HOME/pm, else $HOME/.cache/pm; "" when neither names an absolute folder.
std::string UserCacheFolder();
// Makes dir and the folders above it that are missing, each new one private
// to the user; false when one cannot be made.
bool MakePrivateFolders(const std::string &dir);

}  // namespace pm
