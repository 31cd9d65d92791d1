// Start-up of the program, the main window's client and the frame subclass.
#include "shell/kliv.h"

#include "content/globals.h"
#include "content/datanames.h"
#include "content/loader.h"
#include "dbcs/dbcs.h"
#include "desktop/desktop_cache.h"
#include "notebook/find.h"
#include "notebook/notebook.h"
#include "notebook/page.h"
#include "shell/keptstate.h"
#include "shell/refresh.h"
#include "shell/startup.h"

#include <pm/dialog.h>
#include <pm/frame.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "about/about.h"


namespace {

constexpr ULONG FRAME_FLAGS = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_TASKLIST | FCF_ICON;

constexpr PCSZ USAGE =
    "Usage: kliv [--help | --version] [--] [DATAFILE...]\n"
    "Shows the Information Notebook: pages of entries that start programs.\n"
    "\n"
    "Each DATAFILE is a notebook data file, text or binary (\"kvc compile\").\n"
    "A relative name is looked for in the directory of the kliv program itself,\n"
    "then in the current directory; one beginning with ./ or ../ only in the\n"
    "current directory; absolute names stand as they are. A file that cannot be\n"
    "opened is tried once more with \".KV\" appended. Without arguments kliv\n"
    "reads the user's own notebook, $XDG_CONFIG_HOME/kliv/KLIV.DAT or KLIV.KV\n"
    "(~/.config/kliv when XDG_CONFIG_HOME is unset), when there is one, else the\n"
    "desktop's applications, kept in $XDG_CACHE_HOME/kliv/desktop.kv, else the\n"
    "bundled KLIV.DAT.\n"
    "\"kvc import -o ~/.config/kliv/KLIV.DAT\" makes one of the desktop's programs.\n"
    "\n"
    "Settings: PM_ControlPanel/LogoDisplayTime in the profiles (milliseconds the\n"
    "start-up dialog stays after loading; 0 none; unset waits for its button).\n"
    "Environment: PM_DISPLAY (sdl, sdl-desktop or headless), PM_SCREEN (e.g.\n"
    "1024x768), PM_SCALE (1 to 8), PM_CODEPAGE, PM_USER_INI, PM_SYSTEM_INI,\n"
    "PM_SNAPSHOT=FILE.png (write the screen once everything is drawn and idle,\n"
    "also in a dialog or message box, then end), PM_TRACE=msg,listbox,notebook,\n"
    "display (a line on standard error for each message and display event),\n"
    "PATH, DPATH.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "  --         every word after it is a data file, also one beginning with -\n";

constexpr PCSZ NO_DISPLAY =
    "kliv: no display is reachable (neither DISPLAY nor WAYLAND_DISPLAY names one that answers).\n"
    "To draw without a screen, set PM_DISPLAY=headless, for a picture also\n"
    "PM_SNAPSHOT=FILE.png: PM_DISPLAY=headless PM_SNAPSHOT=kliv.png kliv\n";

// The desktop's notebook, made at most once a run: the loader asks for it,
// and the window state asks again for the notebook's name.
std::string DesktopNotebook() {
  static std::once_flag once;
  static std::string file;
  std::call_once(once, [] {
    // A snapshot run leaves no file of the user's behind.
    const char *snapshot = std::getenv("PM_SNAPSHOT");
    const bool keep = snapshot == nullptr || snapshot[0] == '\0';
    file = desktop::CurrentDesktopCache(desktop::DesktopOptions(), nullptr, keep);
  });
  return file;
}

// The status after --help or --version: what was printed must have reached
// standard output, or the run failed (a full disk, /dev/full).
int StatusAfterPrinting() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "kliv: cannot write standard output: %s\n", errno != 0 ? std::strerror(errno) : "write failed");
  return 1;
}

// Takes the options out of the command line. Returns -1 when the program is
// to run, with the program name and the data files in *words (ended by a
// null); otherwise the exit status, after --help, --version or a usage error.
int ReadCommandLine(int argc, char **argv, std::vector<char *> *words) {
  words->push_back(argv[0]);
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    PSZ word = argv[i];
    if (options && std::strcmp(word, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(word, "--help") == 0) {
      std::fputs(USAGE, stdout);
      return StatusAfterPrinting();
    } else if (options && std::strcmp(word, "--version") == 0) {
      PrintVersion(stdout, "kliv");
      return StatusAfterPrinting();
    } else if (options && word[0] == '-') {
      std::fprintf(stderr, "kliv: unknown option '%s'\nTry 'kliv --help' for more information.\n", word);
      return 2;
    } else {
      words->push_back(word);
    }
  }
  words->push_back(nullptr);
  return -1;
}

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
  // A help instance can be created and still carry an error code. It is then destroyed and the
  // handle cleared, so the rest of the program only needs to compare it with NULLHANDLE.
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

  std::vector<char *> words;
  if (int status = ReadCommandLine(argc, argv, &words); status >= 0) return status;
  if (!WinQueryDisplayReachable()) {
    std::fputs(NO_DISPLAY, stderr);
    return 1;
  }

  SetDesktopNotebookMaker(DesktopNotebook);
  start_data.argc = static_cast<LONG>(words.size() - 1);
  start_data.argv = words.data();

  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);

  QuerySomeInitialStuff();
  initdbcs();
  RegisterClientClass();
  CreateHelpInstance();

  hwndFrame = CreateMainWindow(&hwndClient);
  if (hwndFrame != NULLHANDLE) {
    if (hwndHelpInstance != NULLHANDLE) WinAssociateHelpInstance(hwndHelpInstance, hwndFrame);

    WatchDesktopNotebook(hwndClient);
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    StopWatchingDesktopNotebook();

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
  ReadKeptState();
  if (!TurnToKeptPage(*phwndClient)) TurnToFirstPage(*phwndClient);
  TakeKeptFrame();
  SetFramePos(hwndFrame);
  ShowKeptFrame(hwndFrame);
  return hwndFrame;
}

void QuerySomeInitialStuff() {
  // DrawItem and the entry height in wpPage1 both derive their sizes from IconHeight, so it must
  // be set before a page dialog is loaded.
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
  PlaceFoundPage();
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

    case WM_CHAR:
      // Keys the notebook's tabs leave: typing finds.
      if (FindKey(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
      break;

    case WM_CLOSE:
      KeepNotebookState(WinQueryWindow(hwnd, QW_PARENT), hwnd);
      break;

    case UM_CONTENT_CHANGED:
      ShowChangedContent(hwnd, static_cast<ContentModel *>(PVOIDFROMMP(mp1)));
      return MRFROMLONG(0);

    case WM_CONTROL:
      if (ControlMsg(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2)) return MRFROMLONG(0);
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT NewMainFrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_WINDOWPOSCHANGED) {
    MRESULT mr = OldMainFrameWndProc(hwnd, msg, mp1, mp2);
    NoteFramePlace(hwnd);
    return mr;
  }
  if (msg != WM_QUERYTRACKINFO) return OldMainFrameWndProc(hwnd, msg, mp1, mp2);
  OldMainFrameWndProc(hwnd, msg, mp1, mp2);
  PTRACKINFO pti = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
  pti->ptlMinTrackSize.x = WindowData.MinCx;
  pti->ptlMinTrackSize.y = WindowData.MinCy;
  pti->ptlMaxTrackSize.x = WindowData.MaxCx;
  pti->ptlMaxTrackSize.y = WindowData.MaxCy;
  return MRFROMLONG(TRUE);
}
