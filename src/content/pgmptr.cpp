#include "content/pgmptr.h"

#include <pm/dos.h>

#include <mutex>

namespace {

CHAR _pgmptr[4096];
std::once_flag pgmptrOnce;

}  // namespace

PSZ pgmptr(void)
{
  std::call_once(pgmptrOnce, [] {
    if (DosQueryModuleName(NULLHANDLE, sizeof _pgmptr, _pgmptr) != NO_ERROR)
      _pgmptr[0] = '\0';
  });
  return _pgmptr;
}
