// Control-program services: code pages, host file names and streams, path
// search, the current directory, threads and sessions.
#pragma once

#include <pm/types.h>

#include <cstdio>

// Return codes. 0 is success; callers treat any other value as failure.
inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_GEN_FAILURE = 31;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
inline constexpr APIRET ERROR_MAX_THRDS_REACHED = 164;
inline constexpr APIRET ERROR_BAD_EXE_FORMAT = 193;
inline constexpr APIRET ERROR_ENVVAR_NOT_FOUND = 203;
inline constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr APIRET ERROR_INVALID_CODE_PAGE = 470;

// Country and code page of a national-language query; 0 means the current one.
struct COUNTRYCODE {
  ULONG country;
  ULONG codepage;
};
using PCOUNTRYCODE = COUNTRYCODE *;

// Fills pBuf with the lead-byte ranges of the code page, as (first, last) byte
// pairs ended by a pair of zeros; single-byte pages and UTF-8 give the end pair
// alone. When cb cannot hold every range and the end pair, as many ranges as
// fit are written, still ended, and ERROR_BUFFER_OVERFLOW is returned.
APIRET DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCH pBuf);

// Opens a file named in the platform's way (backslashes, drive letters, any
// case) as a C stream that started programs do not inherit. mode is fopen's.
// Returns nullptr with errno set when the name cannot be mapped or opened.
std::FILE *DosOpenStream(PCSZ name, PCSZ mode);
