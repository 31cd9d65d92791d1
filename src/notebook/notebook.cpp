// Building the notebook and keeping its pages in step with the page list.
#include "notebook/notebook.h"

#include "notebook/drawitem.h"
#include "notebook/find.h"
#include "notebook/page.h"

#include <pm/dialog.h>
#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/msgbox.h>
#include <pm/res.h>
#include <pm/win.h>

#include <cstring>

namespace {

constexpr ULONG NOTEBOOK_STYLE = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BKS_STATUSTEXTCENTER | BKS_SPIRALBIND |
                                 BKS_MAJORTABRIGHT | BKS_BACKPAGESBR;
// BKA_AUTOPAGESIZE lets the notebook size the associated page dialog itself; only the controls
// inside it are placed by PlacePageControls.
constexpr USHORT PAGE_STYLE = BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE;
constexpr LONG DEFAULT_TAB_HEIGHT = 26;

constexpr ULONG IDS_ERROR_TITLE = 4096;
constexpr ULONG IDS_INTERNAL_ERROR = 4352;
constexpr ULONG IDS_NO_NOTEBOOK = 4357;

// No tab takes more than this share of the notebook's width; a longer tab text ends in an ellipsis.
constexpr LONG TAB_SHARE_DIVISOR = 4;

// Notebook answers that mean "no": 0, or -1 in the whole result.
bool IsInvalid(MRESULT mr) { return reinterpret_cast<std::intptr_t>(mr) == BOOKERR_INVALID_PARAMETERS; }

}  // namespace

// Runs inside the client's WM_CREATE, once the page list is there. The window starts with no size
// and gets one from the client's WM_SIZE. FALSE makes wpClient refuse the creation, so the main
// window is not made.
BOOL CreateNotebook(HWND hwndClient) {
  HWND hwndNB = WinCreateWindow(hwndClient, WC_NOTEBOOK, nullptr, NOTEBOOK_STYLE, 0, 0, 0, 0, hwndClient, HWND_TOP,
                                ID_NOTEBOOK, nullptr, nullptr);
  if (hwndNB == NULLHANDLE) {
    ErrorMsg(hwndClient);
    return FALSE;
  }

  // The byte count of a presentation parameter string includes its terminator. The font is set
  // before SetTabDimensions measures the tab texts.
  WinSetPresParam(hwndNB, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(WindowData.FontNameSmall) + 1),
                  WindowData.FontNameSmall);
  WinSendMsg(hwndNB, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_DIALOGBACKGROUND)),
             MPFROMLONG(BKA_BACKGROUNDMAJORCOLORINDEX));
  // A refused page colour is reported, but the notebook is still built.
  if (!LONGFROMMR(WinSendMsg(hwndNB, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_FIELDBACKGROUND)),
                             MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX))))
    ErrorMsg(hwndClient);

  if (!SetTabDimensions(hwndNB)) return FALSE;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    if (!SetUpPage(hwndNB, page)) return FALSE;
  }
  return TRUE;
}

BOOL SetTabDimensions(HWND hwndNB) {
  HPS hps = WinGetPS(hwndNB);
  if (hps == NULLHANDLE) {
    ErrorMsg(hwndNB);
    return FALSE;
  }

  FONTMETRICS fm;
  std::memset(&fm, 0, sizeof fm);
  LONG lTabHeight = DEFAULT_TAB_HEIGHT;
  if (GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
    // Five pels above and below the text, a border width each at a larger scale.
    lTabHeight = fm.lMaxBaselineExt + 10 * WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
  } else {
    ErrorMsg(hwndNB);
  }

  LONG lLongest = 0;
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    LONG lWidth = GetStringSize(hps, page->button);
    if (lWidth > lLongest) lLongest = lWidth;
  }
  WinReleasePS(hps);
  // The notebook is as wide as the frame it is about to fill.
  LONG lLargest = WindowData.FrameCx / TAB_SHARE_DIVISOR;
  if (lLargest > 0 && lLongest > lLargest) lLongest = lLargest;
  WindowData.LongestString = lLongest;
  if (lLongest == 0) return TRUE;

  MPARAM mpSize = MPFROM2SHORT(static_cast<USHORT>(lLongest), static_cast<USHORT>(lTabHeight));
  if (!LONGFROMMR(WinSendMsg(hwndNB, BKM_SETDIMENSIONS, mpSize, MPFROMSHORT(BKA_MAJORTAB)))) {
    ErrorMsg(hwndNB);
    return FALSE;
  }
  if (!LONGFROMMR(WinSendMsg(hwndNB, BKM_SETDIMENSIONS, mpSize, MPFROMSHORT(BKA_MINORTAB)))) {
    ErrorMsg(hwndNB);
    return FALSE;
  }
  return TRUE;
}

// Appends one page for page_ptr, so that the notebook's order is the list's order when
// CreateNotebook walks it. The id of the new page addresses it in the messages that follow; the
// first one refused ends the set-up.
BOOL SetUpPage(HWND hwndNB, PAGE_PTR page_ptr) {
  ULONG ulPageId = LONGFROMMR(WinSendMsg(hwndNB, BKM_INSERTPAGE, MPFROMLONG(0), MPFROM2SHORT(PAGE_STYLE, BKA_LAST)));
  if (ulPageId == 0) {
    ErrorMsg(hwndNB);
    return FALSE;
  }
  // The page keeps the record's pointer, which SetNBPage reads back on selection, so the record
  // must live as long as the notebook.
  if (!LONGFROMMR(WinSendMsg(hwndNB, BKM_SETPAGEDATA, MPFROMLONG(ulPageId), MPFROMP(page_ptr)))) {
    ErrorMsg(hwndNB);
    return FALSE;
  }
  if (!LONGFROMMR(WinSendMsg(hwndNB, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulPageId), MPFROMP(page_ptr->help)))) {
    ErrorMsg(hwndNB);
    return FALSE;
  }
  if (!LONGFROMMR(WinSendMsg(hwndNB, BKM_SETTABTEXT, MPFROMLONG(ulPageId), MPFROMP(page_ptr->button)))) {
    ErrorMsg(hwndNB);
    return FALSE;
  }
  return TRUE;
}

BOOL TurnToFirstPage(HWND hwndClient) {
  HWND hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
  MRESULT mrPage = WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_FIRST, BKA_MAJOR));
  // Nothing could be read: the empty book says so, and how to make a notebook.
  if (top_page_ptr == nullptr && LONGFROMMR(mrPage) == 0) {
    CHAR sText[256];
    WinLoadString(hab, 0, IDS_NO_NOTEBOOK, sizeof sText, sText);
    WinSetWindowText(hwndNB, sText);
    return FALSE;
  }
  if (IsInvalid(mrPage) || LONGFROMMR(mrPage) == 0) {
    ErrorMsg(hwndClient);
    return FALSE;
  }
  BOOL fTurned = LONGFROMMR(WinSendMsg(hwndNB, BKM_TURNTOPAGE, MPFROMLONG(LONGFROMMR(mrPage)), MPVOID)) != 0;
  if (!fTurned) ErrorMsg(hwndClient);
  return fTurned;
}

BOOL SetFramePos(HWND hwndFrame) {
  // FrameCx and FrameCy are taken here as the size of the whole frame, while each WM_SIZE of the
  // client has LayOutPages store the client's size in the same two fields.
  WinSetWindowPos(hwndFrame, NULLHANDLE, WindowData.FrameX, WindowData.FrameY, WindowData.FrameCx,
                  WindowData.FrameCy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  return TRUE;
}

BOOL ControlMsg(HWND hwnd, USHORT usControl, USHORT usEvent, MPARAM mp2) {
  // Only this notification carries a PAGESELECTNOTIFY in mp2, so the test has to come before the
  // cast.
  if (usControl != ID_NOTEBOOK || usEvent != BKN_PAGESELECTED) return FALSE;
  SetNBPage(hwnd, static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2)));
  return TRUE;
}

void SetNBPage(HWND hwndClient, PPAGESELECTNOTIFY ppsn) {
  // A page turned to during a find is what the user wants to see now.
  EndFind(FALSE);
  MRESULT mrData = WinSendMsg(ppsn->hwndBook, BKM_QUERYPAGEDATA, MPFROMLONG(ppsn->ulPageIdNew), MPVOID);
  if (IsInvalid(mrData)) {
    ErrorMsg(hwndClient);
    return;
  }
  // A page whose data is not set yet (a selection during construction)
  // shows the first page of the list.
  PAGE_PTR page = mrData != nullptr ? static_cast<PAGE_PTR>(PVOIDFROMMR(mrData)) : top_page_ptr;

  MRESULT mrWindow = WinSendMsg(ppsn->hwndBook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(ppsn->ulPageIdNew), MPVOID);
  if (IsInvalid(mrWindow)) {
    ErrorMsg(hwndClient);
    return;
  }
  HWND hwndDlg = LONGFROMMR(mrWindow);
  if (hwndDlg == NULLHANDLE && page != nullptr) hwndDlg = LoadAndAssociate(hwndClient, page, ppsn);
  // A user turning pages from the tabs, by key or click, stays on the tabs.
  if (hwndDlg != NULLHANDLE && WinQueryFocus(HWND_DESKTOP) != ppsn->hwndBook)
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, ID_PAGE_LISTBOX));
}

HWND LoadAndAssociate(HWND hwndClient, PAGE_PTR page_ptr, PPAGESELECTNOTIFY ppsn) {
  // page_ptr travels as the creation parameter and reaches wpPage1 as mp2 of WM_INITDLG, so the
  // dialog is filled before this call returns.
  HWND hwndDlg = WinLoadDlg(hwndClient, hwndClient, wpPage1, 0, static_cast<ULONG>(WindowData.WindowTemplateID),
                            page_ptr);
  if (hwndDlg == NULLHANDLE) {
    ErrorMsg(hwndClient);
    return NULLHANDLE;
  }
  if (!LONGFROMMR(WinSendMsg(ppsn->hwndBook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ppsn->ulPageIdNew),
                             MPFROMHWND(hwndDlg)))) {
    WinDestroyWindow(hwndDlg);
    // InitPageDialog has already stored the handle in the record. It must be cleared, or
    // LayOutPages would go on placing controls of a destroyed dialog.
    page_ptr->hwnd = NULLHANDLE;
    ErrorMsg(hwndClient);
    return NULLHANDLE;
  }
  return hwndDlg;
}

LONG ErrorMsg(HWND hwnd) {
  CHAR sTitle[256];
  CHAR sText[256];
  WinLoadString(hab, 0, IDS_ERROR_TITLE, sizeof sTitle, sTitle);
  WinLoadString(hab, 0, IDS_INTERNAL_ERROR, sizeof sText, sText);
  return static_cast<LONG>(WinMessageBox(HWND_DESKTOP, hwnd, sText, sTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE));
}
