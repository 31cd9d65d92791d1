// The process-wide globals that the loader thread fills and the windows read:
// the content model the notebook shows, with the names its lists and layout
// have always had, the start-up parameters and the few values several units
// share.
#pragma once

#include <pm/help.h>
#include <pm/types.h>

#include <atomic>
#include <cstddef>

#include "content/model.h"
#include "content/records.h"

typedef struct start_struct {
  LONG argc;
  char **argv;
  HWND hwndStartup;
} START_TYPE, *START_PTR;

inline constexpr std::size_t STARTUPDIR_SIZE = 1024;

// The model the notebook shows: the loader builds it, the windows read it.
extern ContentModel Content;

// Views of Content under the names the program has always used. The lists
// are read through them and changed only through Content's own calls, which
// keep its indexes; WindowData and SettingsGiven are plain fields of it.
extern PAGE_PTR const &top_page_ptr;
extern PAGE_PTR const &page_ptr;
extern DEFINE_PTR const &top_define_ptr;
extern DEFINE_PTR const &define_ptr;
extern ICONS_PTR const &top_icon_ptr;
extern ICONS_PTR const &icon_ptr;
extern WINDOWDATA &WindowData;
extern ULONG &SettingsGiven;

extern CHAR pEmptyString[2];
extern CHAR StartupDir[STARTUPDIR_SIZE];
// Added to by the loader, limited by the start-up dialog.
extern std::atomic<LONG> PerK;
extern LONG ScreenX;
extern LONG ScreenY;
extern LONG IconHeight;
extern HPOINTER DefaultIcon;
extern HPOINTER StatusIcon;
extern START_TYPE start_data;
extern HAB hab;
extern LONG sTimerLength;
extern SWP swpStatus;
// The main frame's procedure before the application subclassed it.
extern PFNWP OldMainFrameWndProc;
// The help instance (NULLHANDLE: the program runs without help) and the record it was made from.
extern HELPINIT hmiHelpData;
extern HWND hwndHelpInstance;

// Empties Content and sets every global of this unit back to its state before
// loading. For tests and fuzz targets; the program never calls it.
void ReleaseModel();
