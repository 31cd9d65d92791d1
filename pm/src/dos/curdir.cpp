/*
 * Changes the working directory of the whole process, after mapping the name to a host path.
 */
#include <pm/dos.h>

#include "dos/dos_error.h"
#include "dos/hostpath.h"

#include <unistd.h>

APIRET DosSetCurrentDir(PCSZ pszDir) {
  if (pszDir == nullptr) return ERROR_INVALID_PARAMETER;
  std::optional<std::string> path = pm::MapHostPath(pszDir);
  if (!path) return ERROR_PATH_NOT_FOUND;
  if (::chdir(path->c_str()) == 0) return NO_ERROR;
  APIRET rc = pm::ErrorFromErrno(errno);
  // A missing directory counts as a missing path.
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
}
