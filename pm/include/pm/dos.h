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
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_BAD_LENGTH = 24;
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

// The process code page in arCP[0]; *pcCP the bytes written (4). cb is the
// size of arCP in bytes; ERROR_CPLIST_TOO_SMALL when it holds no code page.
inline constexpr APIRET ERROR_CPLIST_TOO_SMALL = 473;
APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);

// Fills pBuf with the lead-byte ranges of the code page, as (first, last) byte
// pairs ended by a pair of zeros; single-byte pages and UTF-8 give the end pair
// alone. When cb cannot hold every range and the end pair, as many ranges as
// fit are written, still ended, and ERROR_BUFFER_OVERFLOW is returned.
APIRET DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCH pBuf);

// Opens a file named in the platform's way (backslashes, drive letters, any
// case) as a C stream that started programs do not inherit. mode is fopen's.
// Returns nullptr with errno set when the name cannot be mapped or opened.
std::FILE *DosOpenStream(PCSZ name, PCSZ mode);

// Opens an existing file named in the same way for reading (mode "r" or "rb")
// without waiting on the name: anything but a regular file is refused, errno
// EISDIR for a folder and EINVAL for a pipe, socket or device.
std::FILE *DosOpenFileForReading(PCSZ name, PCSZ mode);

// The full path of the program file (hmod NULLHANDLE, the only module there
// is), zero-terminated in pch; ERROR_BAD_LENGTH when it does not fit in cbName.
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCH pch);

// Path search. With SEARCH_ENVIRONMENT, pszPathOrName names an environment
// variable holding the directory list; otherwise it is the list itself. The
// list is split at ';' when it holds one, else at ':'; empty elements are
// skipped, and the current directory is tried first only with
// SEARCH_CUR_DIRECTORY. The full host path of the first file found is written
// to pBuf; ERROR_FILE_NOT_FOUND, ERROR_ENVVAR_NOT_FOUND or ERROR_BUFFER_OVERFLOW
// (with an empty pBuf) otherwise.
inline constexpr ULONG SEARCH_PATH = 0x0000;
inline constexpr ULONG SEARCH_CUR_DIRECTORY = 0x0001;
inline constexpr ULONG SEARCH_ENVIRONMENT = 0x0002;
inline constexpr ULONG SEARCH_IGNORENETERRS = 0x0004;
APIRET DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf, ULONG cbBuf);

// Changes the process's current directory.
APIRET DosSetCurrentDir(PCSZ pszDir);

// Runs pfn(arg) on a new, detached thread. cbStack is raised to a size that is
// safe for the host's own needs when it is smaller. The thread's id goes to
// *ptid when ptid is not null. A thread that cannot be started gives
// ERROR_MAX_THRDS_REACHED or ERROR_NOT_ENOUGH_MEMORY, and pfn never runs.
using PFNTHREADSTART = void (*)(void *arg);
APIRET DosStartThread(TID *ptid, PFNTHREADSTART pfn, void *arg, ULONG cbStack);

// Sessions.
inline constexpr USHORT SSF_RELATED_INDEPENDENT = 0;
inline constexpr USHORT SSF_RELATED_CHILD = 1;
inline constexpr USHORT SSF_FGBG_FORE = 0;
inline constexpr USHORT SSF_FGBG_BACK = 1;
inline constexpr USHORT SSF_TRACEOPT_NONE = 0;
inline constexpr USHORT SSF_INHERTOPT_SHELL = 0;
inline constexpr USHORT SSF_INHERTOPT_PARENT = 1;
inline constexpr USHORT SSF_TYPE_DEFAULT = 0;
inline constexpr USHORT SSF_CONTROL_VISIBLE = 0;

// Length says how much of the record the caller filled, counted in the
// record's original 32-bit layout: 24 bytes reach PgmInputs, 30 add
// Environment and InheritOpt, 60 add ObjectBuffer and ObjectBuffLen.
struct STARTDATA {
  USHORT Length;
  USHORT Related;
  USHORT FgBg;
  USHORT TraceOpt;
  PSZ PgmTitle;
  PSZ PgmName;
  PBYTE PgmInputs;
  PBYTE TermQ;
  PBYTE Environment;  // "NAME=value" strings, each zero-terminated, ended by an empty one
  USHORT InheritOpt;
  USHORT SessionType;
  PSZ IconFile;
  ULONG PgmHandle;
  USHORT PgmControl;
  USHORT InitXPos;
  USHORT InitYPos;
  USHORT InitXSize;
  USHORT InitYSize;
  USHORT Reserved;
  PSZ ObjectBuffer;
  ULONG ObjectBuffLen;
};
using PSTARTDATA = STARTDATA *;

// Starts PgmName as an independent process in a new session: it inherits the
// current directory, the environment (or Environment when given) and the
// standard streams only, gets PgmInputs split into arguments by the C runtime
// rule (never through a shell), outlives the caller and leaves no zombie.
// A program name without a directory is taken from the current directory, not
// searched. Related, FgBg, SessionType and the window fields mean nothing on
// this host and are not looked at. Returns once the program has been executed,
// or the reason it could not be, naming the program in ObjectBuffer then.
APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID *ppid);
