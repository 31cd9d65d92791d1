// The text form of the data files: one keyword line at a time into the model.
#pragma once

#include <pm/types.h>
#include <pm/win.h>

#include "content/globals.h"

// The loader's error messages to the start-up dialog. mp1 is the kind; mp2 is
// the line number (kinds 1 and 2) or a malloc'd copy of the file name (kind 3),
// which the receiver frees.
inline constexpr ULONG UM_ERROR_REPORT = WM_USER + 4;
inline constexpr ULONG ERROR_MISSING_QUOTE = 1;
inline constexpr ULONG ERROR_PARSING = 2;
inline constexpr ULONG ERROR_CANNOT_OPEN = 3;

// Reads the next operand of the line being tokenised: a copy of a quoted or
// bare operand, or the own string of the first macro from pDefine on whose tag
// equals a bare operand. On failure returns pEmptyString and sets *pError to
// ERROR_MISSING_QUOTE or ERROR_PARSING; otherwise leaves *pError alone.
PSZ GetString(DEFINE_PTR pDefine, PULONG pError);

// Handles one line (its line end removed; it is tokenised in place) with its
// number within the file, posting error reports to start_data.hwndStartup.
// TRUE when the line carries the binary signature: the rest of the file is
// then no text.
BOOL ParseTextLine(PSZ buffer, LONG CurrentLine, PULONG pError);
