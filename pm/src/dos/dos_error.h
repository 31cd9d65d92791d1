// Host error numbers as the platform's return codes.
#pragma once

#include <pm/dos.h>

#include <cerrno>

namespace pm {

// Several host errors share one code, so the original number cannot be recovered from the result.
// Numbers not listed become ERROR_GEN_FAILURE; callers with a more exact meaning adjust the result
// themselves.
inline APIRET ErrorFromErrno(int err) {
  switch (err) {
    case 0: return NO_ERROR;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace pm
