#include "content/userdata.h"

#include "content/userfiles.h"

#include <sys/stat.h>

std::string UserDataFile() {
  const std::string folder = UserFolderPath(UserFolder::Config);
  if (folder.empty()) return {};
  for (const char *name : {"/KLIV.DAT", "/KLIV.KV"}) {
    const std::string path = folder + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}
