#include "content/pgmptr.h"

#include <pm/dos.h>

#include <cstring>
#include <mutex>

namespace {

CHAR _pgmptr[4096];
std::once_flag pgmptrOnce;

void QueryProgramFile() {
  std::call_once(pgmptrOnce, [] {
    if (DosQueryModuleName(NULLHANDLE, sizeof _pgmptr, _pgmptr) != NO_ERROR)
      _pgmptr[0] = '\0';
  });
}

}  // namespace

PSZ pgmptr(void)
{
  QueryProgramFile();
  return _pgmptr;
}

BOOL SetProgramFilePath(PCSZ path)
{
  // The host's answer is taken first, so that it never overwrites this one.
  QueryProgramFile();
  std::size_t cch = std::strlen(path);
  if (cch >= sizeof _pgmptr) return FALSE;
  std::memcpy(_pgmptr, path, cch + 1);
  return TRUE;
}
