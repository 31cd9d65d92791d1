// Resources of the program: strings, and (in other headers) dialogs,
// accelerator tables, help tables and pointers.
#pragma once

#include <pm/types.h>

// Copies string id of module hmod into pszBuffer, cut to cchBufferMax - 1 bytes
// and zero-terminated. Returns the number of bytes copied; 0 (and an empty
// buffer) when the string does not exist.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchBufferMax, PSZ pszBuffer);
