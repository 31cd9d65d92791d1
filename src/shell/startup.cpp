// The start-up dialog. It starts the loader thread, reveals the progress bar
// as the loader reports progress, shows the loader's error reports one box at
// a time and ends when loading has finished, as the logo display time says.
#include "shell/startup.h"

#include "content/globals.h"
#include "content/loader.h"
#include "content/report_post.h"
#include "dbcs/dbcs.h"
#include "draw/draw3d.h"

#include <pm/accel.h>
#include <pm/access.h>
#include <pm/dialog.h>
#include <pm/dos.h>
#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/menu.h>
#include <pm/msgbox.h>
#include <pm/prf.h>
#include <pm/res.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr PCSZ APP_NAME = "Information Notebook";
constexpr PCSZ STARTING = " Starting...";
constexpr PCSZ DEFAULT_DIALOG_FONT = "8.Helv";

constexpr USHORT ID_OK_BUTTON = 2;
constexpr ULONG ID_APPNAME = 1008;
constexpr ULONG ID_STATUS_PLACEHOLDER = 1003;

constexpr ULONG IDS_ERROR_TITLE = 4096;
constexpr ULONG IDS_INTERNAL_ERROR = 4352;
constexpr ULONG IDS_CANNOT_OPEN = 4354;
constexpr ULONG IDS_MISSING_QUOTE = 4355;
constexpr ULONG IDS_PARSE_ERROR = 4356;

RECTL rclStatusFrame;
RECTL rclStatusInside;
RECTL rclStatusIncrement;
LONG StatusWidth;
SIZEL sizl;
HDC hdcMemory;
HPS hpsMemory;
HBITMAP hbmMemory;
// Looked up once: every progress message from PerK 1000 on enables it.
HWND hwndOkButton;

// Until the loader has raised PerK for the first time it may still be
// extending the lists, so the dialog must not end yet: a close asked for
// meanwhile is remembered and carried out once that progress arrives.
bool fListsComplete;
bool fCloseWanted;

// Error reports wait here while a box is open, so that they are shown one
// after another in the order posted and boxes never nest. The name of the
// data file being read waits with them, so that each fault is told with its
// own file's name.
constexpr ULONG REPORT_DATA_FILE = 0;
struct ErrorReport {
  ULONG kind;
  MPARAM mp2;
};
std::deque<ErrorReport> PendingReports;
bool fReportShowing;
std::string CurrentDataFile;

// Cuts a string that snprintf cut at the end of its buffer so that it does
// not end in the lead byte of a double-byte character.
void TrimCutCharacter(PSZ sText, int formatted, size_t cb) {
  if (formatted < 0 || static_cast<size_t>(formatted) < cb) return;
  // Counting the zero lets a lead byte at the very end claim it, and be cut.
  const size_t end = std::strlen(sText);
  sText[mc_fitlen(sText, end + 1, end)] = '\0';
}

void ShowErrorReport(HWND hwnd, const ErrorReport &report) {
  CHAR sTitle[256];
  CHAR sTemp[256];
  CHAR sText[1024];
  WinLoadString(hab, 0, IDS_ERROR_TITLE, sizeof sTitle, sTitle);
  int formatted = 0;
  switch (report.kind) {
    case ERROR_MISSING_QUOTE:
    case ERROR_PARSING: {
      // The file's name on a line of its own, then what is wrong on which of its lines.
      WinLoadString(hab, 0, report.kind == ERROR_MISSING_QUOTE ? IDS_MISSING_QUOTE : IDS_PARSE_ERROR, sizeof sTemp,
                    sTemp);
      int named = CurrentDataFile.empty() ? 0 : std::snprintf(sText, sizeof sText, "%s:\n", CurrentDataFile.c_str());
      if (named < 0 || static_cast<size_t>(named) >= sizeof sText / 2) named = 0;
      formatted = std::snprintf(sText + named, sizeof sText - named, sTemp, static_cast<int>(LONGFROMMP(report.mp2)));
      if (formatted >= 0) formatted += named;
      break;
    }
    case ERROR_CANNOT_OPEN: {
      PSZ pszName = static_cast<PSZ>(PVOIDFROMMP(report.mp2));
      WinLoadString(hab, 0, IDS_CANNOT_OPEN, sizeof sTemp, sTemp);
      formatted = std::snprintf(sText, sizeof sText, sTemp, pszName != nullptr ? pszName : "");
      std::free(pszName);
      break;
    }
    default:
      WinLoadString(hab, 0, IDS_INTERNAL_ERROR, sizeof sText, sText);
      break;
  }
  TrimCutCharacter(sText, formatted, sizeof sText);
  WinMessageBox(HWND_DESKTOP, hwnd, sText, sTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

void QueueErrorReport(HWND hwnd, ULONG kind, MPARAM mp2) {
  PendingReports.push_back({kind, mp2});
  if (fReportShowing) return;
  fReportShowing = true;
  while (!PendingReports.empty()) {
    ErrorReport report = PendingReports.front();
    PendingReports.pop_front();
    if (report.kind == REPORT_DATA_FILE) {
      PSZ pszName = static_cast<PSZ>(PVOIDFROMMP(report.mp2));
      CurrentDataFile = pszName != nullptr ? pszName : "";
      std::free(pszName);
      continue;
    }
    ShowErrorReport(hwnd, report);
  }
  fReportShowing = false;
}

// Renders the whole bar once: tiles of the status icon on the dialog colour.
void CreateStatusBitmap(HWND hwnd) {
  DEVOPENSTRUC dop{};
  dop.pszDriverName = const_cast<PSZ>("DISPLAY");
  sizl.cx = swpStatus.cx;
  sizl.cy = swpStatus.cy;
  hdcMemory = DevOpenDC(hab, OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&dop), NULLHANDLE);
  hpsMemory = GpiCreatePS(hab, hdcMemory, &sizl, PU_PELS | GPIT_NORMAL | GPIA_ASSOC);

  LONG alCaps[2] = {1, 24};
  HDC hdcWindow = WinOpenWindowDC(hwnd);
  DevQueryCaps(hdcWindow, CAPS_COLOR_PLANES, 2, alCaps);

  BITMAPINFOHEADER2 bmih{};
  bmih.cbFix = 64;
  bmih.cx = static_cast<ULONG>(swpStatus.cx);
  bmih.cy = static_cast<ULONG>(swpStatus.cy);
  bmih.cPlanes = static_cast<USHORT>(alCaps[0]);
  bmih.cBitCount = static_cast<USHORT>(alCaps[1]);
  hbmMemory = GpiCreateBitmap(hpsMemory, &bmih, 0, nullptr, nullptr);
  GpiSetBitmap(hpsMemory, hbmMemory);

  RECTL rcl{0, 0, swpStatus.cx, swpStatus.cy};
  WinFillRect(hpsMemory, &rcl, SYSCLR_DIALOGBACKGROUND);
  LONG lGap = 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  for (LONG NumBitsBlitted = 0; NumBitsBlitted < swpStatus.cx; NumBitsBlitted += IconHeight) {
    WinDrawPointer(hpsMemory, NumBitsBlitted + lGap, lGap, StatusIcon, DP_NORMAL);
    if (IconHeight <= 0) break;
  }
}

// The template puts the large application name against the dialog's top edge,
// where the title bar covers it; the frame grows upwards by the bar's height.
void MakeRoomForTitleBar(HWND hwnd) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, swp.cx, swp.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), SWP_SIZE);
}

void InitStartupDialog(HWND hwnd, MPARAM mp2) {
  CHAR AppName[1024];

  HACCEL haccel = WinLoadAccelTable(hab, 0, IDA_STARTUP);
  WinSetAccelTable(hab, haccel, hwnd);
  MakeRoomForTitleBar(hwnd);
  CenterWindow(hwnd, TRUE);

  WinQueryWindowPos(WinWindowFromID(hwnd, ID_STATUS_PLACEHOLDER), &swpStatus);
  std::snprintf(AppName, sizeof AppName, "%s%s", APP_NAME, STARTING);
  WinSetWindowText(hwnd, AppName);
  WinSetDlgItemText(hwnd, ID_APPNAME, APP_NAME);

  // The bar's frame and the gap inside it are a pel each, a border width at a larger scale.
  LONG lGap = 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  rclStatusFrame = {swpStatus.x, swpStatus.y, swpStatus.x + swpStatus.cx, swpStatus.y + swpStatus.cy};
  rclStatusInside = {rclStatusFrame.xLeft + lGap, rclStatusFrame.yBottom + lGap, rclStatusFrame.xLeft + lGap,
                     rclStatusFrame.yTop - lGap};
  rclStatusIncrement = rclStatusInside;
  StatusWidth = swpStatus.cx - 2 * lGap;

  hwndOkButton = WinWindowFromID(hwnd, ID_OK_BUTTON);
  WinEnableWindow(hwndOkButton, FALSE);
  WinDestroyWindow(WinWindowFromID(hwnd, ID_STATUS_PLACEHOLDER));
  // The bar is painted by the dialog: screen readers are told what it is.
  ACCESSPART part{AR_PROGRESSBAR, rclStatusFrame, nullptr, 0, 0, 1024};
  WinSetAccessiblePart(hwnd, ID_STATUS_PLACEHOLDER, &part);

  CreateStatusBitmap(hwnd);

  fListsComplete = false;
  fCloseWanted = false;
  WinPostMsg(hwnd, UM_START_LOADER, MPVOID, mp2);
}

void ShowProgress(HWND hwnd) {
  if (PerK.load(std::memory_order_acquire) > 1024) PerK.store(1024, std::memory_order_relaxed);
  LONG lPerK = PerK.load(std::memory_order_acquire);
  if (lPerK >= 1000) WinEnableWindow(hwndOkButton, TRUE);

  WinSetAccessibleValue(hwnd, ID_STATUS_PLACEHOLDER, lPerK);
  rclStatusInside.xRight =
      rclStatusInside.xLeft +
      static_cast<LONG>((static_cast<ULONG>(lPerK) * static_cast<ULONG>(StatusWidth)) >> 10);
  rclStatusIncrement.xRight = rclStatusInside.xRight;

  // Most steps of a long load do not reach the next pel: then there is no strip
  // to copy and no presentation space to get.
  if (rclStatusIncrement.xRight != rclStatusIncrement.xLeft) {
    HPS hps = WinGetPS(hwnd);
    RECTL rclSource{rclStatusIncrement.xLeft - rclStatusInside.xLeft, 0,
                    rclStatusIncrement.xRight - rclStatusInside.xLeft,
                    rclStatusIncrement.yTop - rclStatusIncrement.yBottom};
    POINTL ptlDest{rclStatusIncrement.xLeft, rclStatusIncrement.yBottom};
    WinDrawBitmap(hps, hbmMemory, &rclSource, &ptlDest, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL);
    WinReleasePS(hps);
  }
  rclStatusIncrement.xLeft = rclStatusIncrement.xRight;

  // PerK is first raised once the lists are complete.
  if (lPerK > 0 && !fListsComplete) {
    fListsComplete = true;
    if (fCloseWanted) WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
  }
}

MRESULT LoadingFinished(HWND hwnd) {
  CHAR AppName[1024];
  PerK.store(1024, std::memory_order_release);
  WinPostMsg(hwnd, UM_PROGRESS, MPVOID, MPVOID);
  WinEnableWindow(hwndOkButton, TRUE);
  fListsComplete = true;

  sTimerLength = PrfQueryProfileInt(HINI_PROFILE, "PM_ControlPanel", "LogoDisplayTime", -1);
  if (sTimerLength == 0) {
    WinDismissDlg(hwnd, 1);
    return MRFROMLONG(1);
  }
  std::snprintf(AppName, sizeof AppName, "%s", APP_NAME);
  WinSetWindowText(hwnd, AppName);
  if (sTimerLength > 0) WinStartTimer(hab, hwnd, 0, static_cast<ULONG>(sTimerLength));
  return MRFROMLONG(0);
}

void ShowFont(HWND hwnd) {
  CHAR sFont[100];
  ULONG cb = WinQueryPresParam(WinWindowFromID(hwnd, ID_APPNAME), PP_FONTNAMESIZE, 0, nullptr, sizeof sFont, sFont, 0);
  if (cb == 0) std::snprintf(sFont, sizeof sFont, "%s", DEFAULT_DIALOG_FONT);
  sFont[sizeof sFont - 1] = '\0';
  WinMessageBox(HWND_DESKTOP, hwnd, sFont, "The font is:", 0, MB_OK | MB_MOVEABLE);
}

void PaintStartupDialog(HWND hwnd) {
  HPS hps = WinGetPS(hwnd);
  Draw3DFrame(hps, &rclStatusFrame, FALSE, static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER)));
  RECTL rclSource{0, 0, rclStatusInside.xRight - rclStatusInside.xLeft,
                  rclStatusInside.yTop - rclStatusInside.yBottom};
  POINTL ptlDest{rclStatusInside.xLeft, rclStatusInside.yBottom};
  WinDrawBitmap(hps, hbmMemory, &rclSource, &ptlDest, CLR_RED, CLR_PINK, DBM_NORMAL);
  WinReleasePS(hps);
}

}  // namespace

MRESULT wpStartup(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      InitStartupDialog(hwnd, mp2);
      return MRFROMLONG(FALSE);

    case UM_START_LOADER: {
      START_PTR start_ptr = static_cast<START_PTR>(PVOIDFROMMP(mp2));
      start_ptr->hwndStartup = hwnd;
      // Without a loader nothing extends the lists; a close must still work.
      if (StartLoaderThread(start_ptr) != 0) fListsComplete = true;
      return MRFROMLONG(0);
    }

    case UM_PROGRESS:
      ShowProgress(hwnd);
      return MRFROMLONG(0);

    case UM_LOADER_DONE:
      return LoadingFinished(hwnd);

    case WM_TIMER:
      WinStopTimer(hab, hwnd, SHORT1FROMMP(mp1));
      WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return MRFROMLONG(0);

    case WM_CLOSE:
      if (!fListsComplete) {
        fCloseWanted = true;
        return MRFROMLONG(0);
      }
      break;

    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == IDM_SHOWFONT) {
        ShowFont(hwnd);
        return MRFROMLONG(0);
      }
      WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return MRFROMLONG(0);

    case UM_ERROR_REPORT:
      QueueErrorReport(hwnd, LONGFROMMP(mp1), mp2);
      break;

    case UM_DATA_FILE:
      QueueErrorReport(hwnd, REPORT_DATA_FILE, mp2);
      return MRFROMLONG(0);

    case WM_PAINT:
      WinDefDlgProc(hwnd, msg, mp1, mp2);
      PaintStartupDialog(hwnd);
      return MRFROMLONG(0);

    case WM_INITMENU:
      SetSystemMenu(HWNDFROMMP(mp2));
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void CenterWindow(HWND hwnd, BOOL Show) {
  SWP swp{};
  LONG xScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG yScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  WinQueryWindowPos(hwnd, &swp);
  LONG x = (xScreen >> 1) - (swp.cx >> 1);
  LONG y = (yScreen >> 1) - (swp.cy >> 1);
  WinSetWindowPos(hwnd, HWND_TOP, x, y, 0, 0, Show ? SWP_MOVE | SWP_ACTIVATE : SWP_MOVE);
}

void SetSystemMenu(HWND hwndSys) {
  MENUITEM mi{};
  CHAR menutext[30];

  WinEnableWindowUpdate(hwndSys, FALSE);
  USHORT count = SHORT1FROMMR(WinSendMsg(hwndSys, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
  USHORT idLast = SHORT1FROMMR(WinSendMsg(hwndSys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<USHORT>(count - 1)),
                                          MPVOID));
  if (idLast != IDM_CREDITSEPARATOR && idLast != IDM_CREDITS) {
    mi.iPosition = static_cast<SHORT>(count);
    mi.afStyle = MIS_SEPARATOR;
    mi.afAttribute = 0;
    mi.id = IDM_CREDITSEPARATOR;
    mi.hwndSubMenu = NULLHANDLE;
    mi.hItem = 0;
    menutext[0] = '\0';
    WinSendMsg(hwndSys, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(menutext));
  } else if (idLast == IDM_CREDITSEPARATOR) {
    PCSZ texts[2] = {CREDIT_TEXT_1, CREDIT_TEXT_2};
    for (int i = 0; i < 2; ++i) {
      mi.iPosition = static_cast<SHORT>(count + i);
      mi.afStyle = MIS_TEXT;
      mi.afAttribute = MIA_DISABLED;
      mi.id = IDM_CREDITS;
      mi.hwndSubMenu = NULLHANDLE;
      mi.hItem = 0;
      std::snprintf(menutext, sizeof menutext, "%s", texts[i]);
      WinSendMsg(hwndSys, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(menutext));
    }
  }
  WinEnableWindowUpdate(hwndSys, TRUE);
}
