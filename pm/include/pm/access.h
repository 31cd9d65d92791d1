// Parts of a window that the window paints itself, told to assistive
// technologies (screen readers): what the part is, where it lies and the value
// it shows. A window procedure that paints such a part describes it once and
// sets its value as it changes; they go with the window.
#pragma once

#include <pm/types.h>

// Roles of parts.
inline constexpr ULONG AR_PROGRESSBAR = 1;

struct ACCESSPART {
  ULONG ulRole;    // AR_*
  RECTL rcl;       // window coordinates
  PCSZ pszName;    // may be null
  LONG lValue;
  LONG lMinimum;
  LONG lMaximum;
};
using PACCESSPART = ACCESSPART *;

// Describes the part id of the window, replacing what was said of it before;
// with ppart null the part is no more. FALSE for a window of another thread.
BOOL WinSetAccessiblePart(HWND hwnd, ULONG id, const ACCESSPART *ppart);
// The value the part shows now, kept within its minimum and maximum.
BOOL WinSetAccessibleValue(HWND hwnd, ULONG id, LONG lValue);
