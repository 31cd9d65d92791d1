// Start-up of the program, the main window's client and the frame subclass.
#include "shell/kliv.h"

#include "content/globals.h"
#include "content/loader.h"
#include "dbcs/dbcs.h"
#include "notebook/notebook.h"
#include "notebook/page.h"
#include "shell/startup.h"

#include <pm/dialog.h>
#include <pm/frame.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <cstdio>
#include <cstring>


namespace {

constexpr ULONG FRAME_FLAGS = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_TASKLIST | FCF_ICON;

constexpr PCSZ USAGE =
    "Usage: kliv [DATAFILE...]\n"
    "Shows the Information Notebook: pages of entries that start programs.\n"
    "\n"
    "Each DATAFILE is a notebook data file, text or binary (\"kvc compile\").\n"
    "Relative names are taken from the directory of the kliv program itself,\n"
    "absolute names as they stand; a file that cannot be opened is tried once\n"
    "more with \".KV\" appended. Without arguments kliv reads the user's own\n"
    "notebook, $XDG_CONFIG_HOME/kliv/KLIV.DAT or KLIV.KV (~/.config/kliv when\n"
    "XDG_CONFIG_HOME is unset), when there is one, else the bundled KLIV.DAT.\n"
    "\"kvc import -o ~/.config/kliv/KLIV.DAT\" makes one of the desktop's programs.\n"
    "\n"
    "Settings: PM_ControlPanel/LogoDisplayTime in the profiles (milliseconds the\n"
    "start-up dialog stays after loading; 0 none; unset waits for its button).\n"
    "Environment: PM_DISPLAY (sdl, sdl-desktop or headless), PM_SCREEN (e.g.\n"
    "1024x768), PM_SCALE (1, 2, 3), PM_CODEPAGE, PM_USER_INI, PM_SYSTEM_INI, PM_SNAPSHOT=FILE.png (write the\n"
    "screen once the notebook is drawn, then end), PATH, DPATH.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

constexpr PCSZ VERSION = "kliv 0.1.0\n";

}  // namespace

void CreateHelpInstance() {
  hmiHelpData.cb = sizeof hmiHelpData;
  hmiHelpData.ulReturnCode = 0;
  hmiHelpData.pszTutorialName = nullptr;
  hmiHelpData.phtHelpTable = HelpTableResource(IDH_MAIN_TABLE);
  hmiHelpData.hmodHelpTableModule = 0;
  hmiHelpData.hmodAccelActionBarModule = 0;
  hmiHelpData.idAccelTable = 0;
  hmiHelpData.idActionBar = 0;
  hmiHelpData.pszHelpWindowTitle = const_cast<PSZ>("KLIV Help");
  hmiHelpData.fShowPanelId = 0;
  hmiHelpData.pszHelpLibraryName = const_cast<PSZ>("KLIV.HLP");
  hwndHelpInstance = WinCreateHelpInstance(hab, &hmiHelpData);
  if (hwndHelpInstance != NULLHANDLE && hmiHelpData.ulReturnCode != 0) {
    WinDestroyHelpInstance(hwndHelpInstance);
    hwndHelpInstance = NULLHANDLE;
  }
}

int KlivMain(int argc, char **argv) {
  QMSG qmsg;
  HWND hwndClient = NULLHANDLE;
  HWND hwndFrame;
  HMQ hmq;

  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(VERSION, stdout);
    return 0;
  }

  start_data.argc = argc;
  start_data.argv = argv;

  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);

  QuerySomeInitialStuff();
  initdbcs();
  RegisterClientClass();
  CreateHelpInstance();

  hwndFrame = CreateMainWindow(&hwndClient);
  if (hwndFrame != NULLHANDLE) {
    if (hwndHelpInstance != NULLHANDLE) WinAssociateHelpInstance(hwndHelpInstance, hwndFrame);

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);

    if (hwndHelpInstance != NULLHANDLE) WinDestroyHelpInstance(hwndHelpInstance);
    WinDestroyWindow(hwndFrame);
  } else if (hwndHelpInstance != NULLHANDLE) {
    WinDestroyHelpInstance(hwndHelpInstance);
  }
  hwndHelpInstance = NULLHANDLE;

  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  // The notebook may close while the loader still stores icon handles.
  WaitForLoaderThreads(LOADER_EXIT_WAIT_MS);
  return 0;
}

void RegisterClientClass() { WinRegisterClass(hab, CLIENT_CLASS, wpClient, CS_SIZEREDRAW | CS_CLIPCHILDREN, 0); }

HWND CreateMainWindow(HWND *phwndClient) {
  ULONG flFrame = FRAME_FLAGS;
  HWND hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_ANIMATE, &flFrame, CLIENT_CLASS, nullptr, 0, 0,
                                      ID_MAIN_RESOURCES, phwndClient);
  if (hwndFrame == NULLHANDLE) return NULLHANDLE;
  OldMainFrameWndProc = WinSubclassWindow(hwndFrame, NewMainFrameWndProc);
  WinSetWindowText(hwndFrame, WindowData.WindowTitle);
  TurnToFirstPage(*phwndClient);
  SetFramePos(hwndFrame);
  return hwndFrame;
}

void QuerySomeInitialStuff() {
  IconHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  DefaultIcon = WinLoadPointer(HWND_DESKTOP, 0, IDP_DEFAULTICON);
  StatusIcon = WinLoadPointer(HWND_DESKTOP, 0, IDP_STATUSICON);
}

void LayOutPages(LONG cx, LONG cy) {
  WindowData.FrameCx = cx;
  WindowData.FrameCy = cy;
  ComputePageLayout();
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    if (page->hwnd != NULLHANDLE) PlacePageControls(page->hwnd);
  }
}

MRESULT wpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      WinDlgBox(HWND_DESKTOP, hwnd, wpStartup, 0, IDD_STARTUP, &start_data);
      if (!CreateNotebook(hwnd)) return MRFROMLONG(TRUE);
      break;

    case WM_SIZE: {
      LONG cx = SHORT1FROMMP(mp2);
      LONG cy = SHORT2FROMMP(mp2);
      WinSetWindowPos(WinWindowFromID(hwnd, ID_NOTEBOOK), NULLHANDLE, 0, 0, cx, cy, SWP_SIZE | SWP_SHOW);
      LayOutPages(cx, cy);
      break;
    }

    case WM_ERASEBACKGROUND:
      return MRFROMLONG(TRUE);

    case WM_CONTROL:
      if (ControlMsg(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2)) return MRFROMLONG(0);
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT NewMainFrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_QUERYTRACKINFO) return OldMainFrameWndProc(hwnd, msg, mp1, mp2);
  OldMainFrameWndProc(hwnd, msg, mp1, mp2);
  PTRACKINFO pti = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
  pti->ptlMinTrackSize.x = WindowData.MinCx;
  pti->ptlMinTrackSize.y = WindowData.MinCy;
  pti->ptlMaxTrackSize.x = WindowData.MaxCx;
  pti->ptlMaxTrackSize.y = WindowData.MaxCy;
  return MRFROMLONG(TRUE);
}
