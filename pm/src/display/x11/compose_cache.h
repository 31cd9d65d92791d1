// A folder for the X library's cache of the keyboard's compose table, which
// it otherwise reads and parses from its text form at every start.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace pm {

// The private folder the compose cache of user uid may be kept in, made when
// missing; none when the user keeps one already (XCOMPOSECACHE, ~/.compose-cache)
// or the folder is not the user's alone, which the X library would refuse.
std::optional<std::string> ComposeCacheFolder(uid_t uid);
// Points XCOMPOSECACHE at that folder for this program's own use of the X library.
void OfferComposeCache();

}  // namespace pm
