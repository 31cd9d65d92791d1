// The help manager: help instances made from a help library and help tables,
// associated with application windows, and the help window that shows a panel
// when the user presses F1 in one of them.
#pragma once

#include <pm/types.h>

// A help table, pointer form: entries ended by one whose idAppWindow is 0. A
// subtable is an array of words: the item size in words (at least 2), then
// items of that many words (control id, panel id, ...), ended by a zero word.
// Either pointer may instead be a resource reference: 0xFFFF in bits 16 to 31
// and the resource id in bits 0 to 15.
using HELPSUBTABLE = USHORT;
using PHELPSUBTABLE = HELPSUBTABLE *;
struct HELPTABLE {
  USHORT idAppWindow;
  PHELPSUBTABLE phstHelpSubTable;
  USHORT idExtPanel;
};
using PHELPTABLE = HELPTABLE *;

// The resource reference to a help table or subtable of id id.
inline PHELPTABLE HelpTableResource(USHORT id) {
  return reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(0xFFFF0000u | id));
}

struct HELPINIT {
  ULONG cb;            // at least 44
  ULONG ulReturnCode;  // set by WinCreateHelpInstance: 0 or an HMERR_* code
  PSZ pszTutorialName;
  PHELPTABLE phtHelpTable;
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  PSZ pszHelpWindowTitle;
  ULONG fShowPanelId;
  PSZ pszHelpLibraryName;
};
using PHELPINIT = HELPINIT *;

inline constexpr ULONG HMERR_NO_FRAME_WND_IN_CHAIN = 0x1001;
inline constexpr ULONG HMERR_INVALID_ASSOC_APP_WND = 0x1002;
inline constexpr ULONG HMERR_INVALID_HELP_INSTANCE_HDL = 0x1003;
inline constexpr ULONG HMERR_INVALID_INIT_RECORD = 0x1004;
inline constexpr ULONG HMERR_LOAD_HELP_TABLE = 0x1005;
inline constexpr ULONG HMERR_NO_HELP_LIBRARY = 0x1006;
inline constexpr ULONG HMERR_OPEN_LIB_FILE = 0x1007;
inline constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1008;

// Sent to a help instance, mp1 the panel id: shows that panel. The answer is
// 0, or HMERR_PANEL_NOT_FOUND when the library has no such panel.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;

// Makes a help instance. The library is looked for beside the program and then
// along the HELP environment variable (a name with a directory is taken as
// written). NULLHANDLE, with the reason in ulReturnCode, when the record, the
// table or the library cannot be used; nothing is shown then.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
// Closes the instance's help window and ends its associations.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// From now on F1 in hwndApp, its controls and the windows it owns shows help
// from the instance; NULLHANDLE as the instance ends the association.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The instance associated with hwndApp or the nearest of its owners and parents.
HWND WinQueryHelpInstance(HWND hwndApp);
