/*
 * Works out the per-user cache folder from the environment and makes private folder chains;
 * finding the folder does not create it.
 */
#include "base/user_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace pm {

std::string UserCacheFolder() {
  std::string base;
  if (const char *xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char *home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.cache";
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/pm";
}

bool MakePrivateFolders(const std::string &dir) {
  // The search starts at 1 to pass the leading slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace pm
