#include "launch/execprg.h"

#include <pm/dos.h>

#include "content/names.h"
#include "dbcs/dbcs.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::size_t NAME_SIZE = 1024;
constexpr ULONG OBJECT_SIZE = 260;

// Copies the concatenation of pszFirst and pszSecond into pszBuf when it fits.
BOOL JoinName(PSZ pszBuf, PCSZ pszFirst, PCSZ pszSecond)
{
  return ::JoinName(pszBuf, NAME_SIZE, pszFirst, pszSecond);
}

// The program: absolute names as written, names with a path behind StartupDir,
// bare names searched along PATH. On this host a '/' also makes a path, and a
// leading '/' an absolute name.
ULONG ResolveProgram(PCSZ pszExec, PSZ sExec)
{
  if (IsAbsoluteName(pszExec))
    return JoinName(sExec, "", pszExec) ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
  if (HasPathSeparator(pszExec))
    return JoinName(sExec, StartupDir, pszExec) ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
  return DosSearchPath(SEARCH_ENVIRONMENT, "PATH", pszExec, reinterpret_cast<PBYTE>(sExec), NAME_SIZE);
}

// The parameters follow the platform's two tests alone, and only a backslash
// makes them relative, so that options such as "-e /usr/bin/top" and URLs
// pass unchanged.
ULONG ResolveParms(PCSZ pszParms, PSZ sParms)
{
  if (!IsDriveOrNetworkName(pszParms) && mc_strchr(pszParms, '\\') != nullptr)
    return JoinName(sParms, StartupDir, pszParms) ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
  return JoinName(sParms, "", pszParms) ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
}

BOOL IsCommandFile(PCSZ sExec)
{
  std::size_t cch = std::strlen(sExec);
  return cch >= 4 && strcasecmp(sExec + cch - 4, ".cmd") == 0;
}

PCSZ OrEmpty(PCSZ psz) { return psz != nullptr ? psz : ""; }

}  // namespace

ULONG LaunchProgram(ITEM_PTR item_ptr)
{
  CHAR sExec[NAME_SIZE];
  CHAR sParms[NAME_SIZE];
  CHAR sParms2[NAME_SIZE];
  CHAR szBuf[OBJECT_SIZE];
  STARTDATA sd;
  ULONG ulSessionID;
  PID pidProcess;
  ULONG rc;

  // An empty folder is the text form's default and is passed over; a folder
  // the entry names must be there, or the program would start somewhere else.
  PCSZ pszWorkdir = OrEmpty(item_ptr->workdir);
  if (pszWorkdir[0] != ' ') {
    rc = DosSetCurrentDir(pszWorkdir);
    if (rc != NO_ERROR && pszWorkdir[0] != '\0')
      return rc;
  }

  rc = ResolveProgram(OrEmpty(item_ptr->exec), sExec);
  if (rc != NO_ERROR)
    return rc;
  rc = ResolveParms(OrEmpty(item_ptr->parms), sParms);
  if (rc != NO_ERROR)
    return rc;

  if (IsCommandFile(sExec)) {
    int cch = std::snprintf(sParms2, sizeof sParms2, "/C %s %s", sExec, sParms);
    if (cch < 0 || static_cast<std::size_t>(cch) >= sizeof sParms2)
      return ERROR_BUFFER_OVERFLOW;
    rc = DosSearchPath(SEARCH_ENVIRONMENT, "PATH", "CMD.EXE", reinterpret_cast<PBYTE>(sExec), sizeof sExec);
    if (rc != NO_ERROR)
      return rc;
  } else {
    std::strcpy(sParms2, sParms);
  }

  std::memset(&sd, 0, sizeof sd);
  sd.Length = 60;
  sd.Related = SSF_RELATED_INDEPENDENT;
  sd.FgBg = SSF_FGBG_FORE;
  sd.TraceOpt = SSF_TRACEOPT_NONE;
  sd.PgmTitle = nullptr;
  sd.PgmName = sExec;
  sd.PgmInputs = reinterpret_cast<PBYTE>(sParms2);
  sd.TermQ = nullptr;
  sd.Environment = nullptr;
  sd.InheritOpt = SSF_INHERTOPT_PARENT;
  sd.SessionType = SSF_TYPE_DEFAULT;
  sd.IconFile = nullptr;
  sd.PgmHandle = 0;
  sd.PgmControl = SSF_CONTROL_VISIBLE;
  sd.InitXPos = 0;
  sd.InitYPos = 0;
  sd.InitXSize = 0;
  sd.InitYSize = 0;
  sd.Reserved = 0;
  sd.ObjectBuffer = szBuf;
  sd.ObjectBuffLen = sizeof szBuf;

  return DosStartSession(&sd, &ulSessionID, &pidProcess);
}
