// The page dialog of one notebook page.
#include "notebook/page.h"

#include "content/globals.h"
#include "dbcs/dbcs.h"
#include "find/history.h"
#include "notebook/find.h"
#include "launch/execprg.h"
#include "notebook/drawitem.h"

#include <pm/dialog.h>
#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/listbox.h>
#include <pm/msgbox.h>
#include <pm/res.h>
#include <pm/win.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr ULONG IDS_ERROR_TITLE = 4096;
constexpr ULONG IDS_CANNOT_START = 4353;
constexpr PCSZ CUT_MARK = "...";

void SetFont(HWND hwndDlg, ULONG id, PCSZ pszFont) {
  // The count includes the terminator, as WinSetPresParam takes the length of the value in bytes.
  WinSetPresParam(WinWindowFromID(hwndDlg, id), PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(pszFont) + 1),
                  const_cast<PSZ>(pszFont));
}

// Set by the shell once it has read what was kept (SetFirstSelection).
LONG (*pfnFirstSelection)(PAGE_PTR page) = nullptr;

void FillList(HWND hwndDlg, PAGE_PTR page_ptr) {
  HWND hwndList = WinWindowFromID(hwndDlg, ID_PAGE_LISTBOX);
  for (ITEM_PTR item = page_ptr->items; item != nullptr; item = item->next) AppendEntry(hwndList, item);
  LONG lFirst = pfnFirstSelection != nullptr ? pfnFirstSelection(page_ptr) : 0;
  WinSendMsg(hwndList, LM_SELECTITEM, MPFROMLONG(lFirst), MPFROMLONG(TRUE));
}

// The height of a text control: its template's, or more where its font's
// glyphs reach further above and below their baseline.
LONG TextControlHeight(HWND hwndDlg, ULONG id) {
  HWND hwndControl = WinWindowFromID(hwndDlg, id);
  SWP swp{};
  WinQueryWindowPos(hwndControl, &swp);
  FONTMETRICS fm;
  std::memset(&fm, 0, sizeof fm);
  HPS hps = WinGetPS(hwndControl);
  if (hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof fm, &fm) && fm.lMaxBaselineExt > swp.cy)
    swp.cy = fm.lMaxBaselineExt;
  if (hps != NULLHANDLE) WinReleasePS(hps);
  return swp.cy;
}

void InitPageDialog(HWND hwnd, PAGE_PTR page_ptr) {
  WinSetWindowPtr(hwnd, QWL_USER, page_ptr);

  SetFont(hwnd, ID_PAGE_LISTBOX, WindowData.FontNameSize);
  SetFont(hwnd, ID_PAGE_CAPTION, WindowData.FontNameLarge);
  SetFont(hwnd, ID_PAGE_INSTRUCTIONS, WindowData.FontNameSmall);
  if (WindowData.WindowTemplateID != static_cast<LONG>(IDD_PAGE_TEXTONLY)) {
    LONG lColor = CLR_PALEGRAY;
    WinSetPresParam(WinWindowFromID(hwnd, ID_PAGE_LISTBOX), PP_BACKGROUNDCOLORINDEX, sizeof lColor, &lColor);
  }

  WindowData.CaptionHeight = TextControlHeight(hwnd, ID_PAGE_CAPTION);
  WindowData.InstructionsHeight = TextControlHeight(hwnd, ID_PAGE_INSTRUCTIONS);

  ComputePageLayout();
  PlacePageControls(hwnd);

  if (page_ptr == nullptr) return;
  WinSetDlgItemText(hwnd, ID_PAGE_CAPTION, page_ptr->title != nullptr ? page_ptr->title : "");
  WinSetDlgItemText(hwnd, ID_PAGE_INSTRUCTIONS, page_ptr->desc != nullptr ? page_ptr->desc : "");
  page_ptr->hwnd = hwnd;
  FillList(hwnd, page_ptr);
}

void LaunchSelectedEntry(HWND hwnd) {
  HWND hwndList = WinWindowFromID(hwnd, ID_PAGE_LISTBOX);
  USHORT usIndex = SHORT1FROMMR(WinSendMsg(hwndList, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID));
  if (usIndex == 0xFFFF) return;
  ITEM_PTR item = static_cast<ITEM_PTR>(PVOIDFROMMR(WinSendMsg(hwndList, LM_QUERYITEMHANDLE, MPFROMSHORT(usIndex), MPVOID)));
  if (item != nullptr) StartEntry(hwnd, item);
}

}  // namespace

void AppendEntry(HWND hwndList, ITEM_PTR item) {
  BOOL fTextOnly = WindowData.WindowTemplateID == static_cast<LONG>(IDD_PAGE_TEXTONLY);
  PCSZ pszText = fTextOnly && item->desc != nullptr ? item->desc : "";
  MRESULT index = WinSendMsg(hwndList, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP(pszText));
  WinSendMsg(hwndList, LM_SETITEMHANDLE, MPFROMLONG(LONGFROMMR(index)), MPFROMP(item));
}

void StartEntry(HWND hwndOwner, ITEM_PTR item) {
  if (LaunchProgram(item) == 0) {
    RecordLaunch(item->exec != nullptr ? item->exec : "", item->parms != nullptr ? item->parms : "", std::time(nullptr));
    return;
  }

  CHAR sTitle[256];
  CHAR sTemp[256];
  CHAR sText[1024];
  WinLoadString(hab, 0, IDS_ERROR_TITLE, sizeof sTitle, sTitle);
  WinLoadString(hab, 0, IDS_CANNOT_START, sizeof sTemp, sTemp);
  FormatLaunchFailure(sTemp, item->exec != nullptr ? item->exec : "", sText, sizeof sText);
  WinMessageBox(HWND_DESKTOP, hwndOwner, sText, sTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

MRESULT wpPage1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      InitPageDialog(hwnd, static_cast<PAGE_PTR>(PVOIDFROMMP(mp2)));
      break;

    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == ID_PAGE_LISTBOX && SHORT2FROMMP(mp1) == LN_ENTER) LaunchSelectedEntry(hwnd);
      break;

    case WM_CHAR:
      // Typing finds, before the keys of the dialog (mnemonics, Esc).
      if (FindKey(WinQueryWindow(hwnd, QW_OWNER), mp1, mp2)) return MRFROMLONG(TRUE);
      break;

    case WM_DESTROY:
      FoundPageDestroyed(hwnd);
      break;

    case WM_COMMAND:
      // Esc would dismiss the dialog and leave its page blank.
      if (SHORT1FROMMP(mp1) == DID_CANCEL) return MRFROMLONG(0);
      break;

    case WM_MEASUREITEM:
      return MRFROM2SHORT(static_cast<USHORT>(IconHeight + 10 * WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER)), 0);

    case WM_DRAWITEM:
      DrawItem(static_cast<POWNERITEM>(PVOIDFROMMP(mp2)));
      return MRFROMLONG(TRUE);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void ComputePageLayout() {
  // With a client of 600 by 400, LongestString 80, TabBuffer 40, a caption of 30 and instructions
  // of 20, the width is 480, CaptionY 300, InstructionsY 280 and ListboxHeight 278. Y grows
  // upwards, so the list lies at the bottom with a gap of 2 below the instructions.
  WindowData.PanelEntryWidth = WindowData.FrameCx - WindowData.LongestString - WindowData.TabBuffer;
  WindowData.CaptionY = WindowData.FrameCy - 2 * (WindowData.InstructionsHeight + WindowData.CaptionHeight);
  WindowData.InstructionsY = WindowData.CaptionY - WindowData.InstructionsHeight;
  WindowData.ListboxHeight = WindowData.InstructionsY - 2;
}

void PlacePageControls(HWND hwndDlg) {
  // Without SWP_ZORDER the HWND_TOP argument has no effect; only position and size change.
  WinSetWindowPos(WinWindowFromID(hwndDlg, ID_PAGE_CAPTION), HWND_TOP, 2, WindowData.CaptionY,
                  WindowData.PanelEntryWidth, WindowData.CaptionHeight, SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(WinWindowFromID(hwndDlg, ID_PAGE_INSTRUCTIONS), HWND_TOP, 2, WindowData.InstructionsY,
                  WindowData.PanelEntryWidth, WindowData.InstructionsHeight, SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(WinWindowFromID(hwndDlg, ID_PAGE_LISTBOX), HWND_TOP, 4, 0, WindowData.PanelEntryWidth,
                  WindowData.ListboxHeight, SWP_MOVE | SWP_SIZE);
}

void FormatLaunchFailure(PCSZ pszFormat, PCSZ pszExec, PSZ sText, size_t cbText) {
  // snprintf returns the length the full text would need, without the terminator, so a result
  // below cbText fitted. pszFormat must take exactly one string.
  int needed = std::snprintf(sText, cbText, pszFormat, pszExec);
  if (needed < 0 || static_cast<size_t>(needed) < cbText) return;

  // Too long: keep the whole sentence and cut the name, at a character boundary.
  size_t sentence = static_cast<size_t>(needed) - std::strlen(pszExec);
  // With cbText 1024, a sentence of 40 and a name of 2000 bytes, room is 1023 - 40 - 3 = 980, and
  // the final text fills exactly 1023 bytes. A sentence that leaves no room gives 0, so only the
  // mark replaces the name.
  size_t room = cbText - 1 > sentence + std::strlen(CUT_MARK) ? cbText - 1 - sentence - std::strlen(CUT_MARK) : 0;
  std::string cut(pszExec, mc_fitlen(pszExec, std::strlen(pszExec), room));
  cut += CUT_MARK;
  std::snprintf(sText, cbText, pszFormat, cut.c_str());
}

void SetFirstSelection(LONG (*pfnFirst)(PAGE_PTR page)) { pfnFirstSelection = pfnFirst; }
