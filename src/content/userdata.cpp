/*
 * Looks for the user's notebook in one configuration folder and returns the first regular file
 * found.
 */
#include "content/userdata.h"

#include <sys/stat.h>

#include <cstdlib>

std::string UserDataFile() {
  std::string folder;
  const char *config = std::getenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else if (home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  // An absolute XDG_CONFIG_HOME settles the folder: when it holds no notebook, HOME is not tried.
  for (const char *name : {"/kliv/KLIV.DAT", "/kliv/KLIV.KV"}) {
    const std::string path = folder + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}
