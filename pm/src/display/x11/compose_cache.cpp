#include "display/x11/compose_cache.h"

#include "base/host_environment.h"
#include "base/user_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace pm {

std::optional<std::string> ComposeCacheFolder(uid_t uid) {
  if (std::getenv("XCOMPOSECACHE") != nullptr) return std::nullopt;
  struct stat st {};
  if (const char *home = std::getenv("HOME"); home && home[0] == '/') {
    if (stat((std::string(home) + "/.compose-cache").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
  }
  const std::string base = UserCacheFolder();
  if (base.empty()) return std::nullopt;
  const std::string folder = base + "/compose";
  if (!MakePrivateFolders(folder)) return std::nullopt;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 022) != 0)
    return std::nullopt;
  return folder;
}

void OfferComposeCache() {
  // The X library keeps no cache of its own for root, nor for a program that runs as another user.
  if (geteuid() == 0 || getuid() != geteuid()) return;
  if (std::optional<std::string> folder = ComposeCacheFolder(getuid())) SetForHostLibraries("XCOMPOSECACHE", *folder);
}

}  // namespace pm
