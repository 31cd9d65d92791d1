// Window text through WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS, and the
// dialog-item shorthands.
#include "core/window_text.h"

#include "core/access_hook.h"
#include "core/window_table.h"

#include <pm/win.h>

#include <algorithm>
#include <cstring>

namespace pm {

// The default procedure's part: the text kept in the window record.
MRESULT DefaultWindowParams(HWND hwnd, ULONG msg, PWNDPARAMS params) {
  Window *w = FindRealWindow(hwnd);
  if (!w || !params) return MRFROMLONG(FALSE);
  if (msg == WM_SETWINDOWPARAMS) {
    if (!(params->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
    w->text = params->pszText ? std::string(params->pszText) : std::string();
    NotifyAccess(hwnd, AccessChange::Renamed);
    return MRFROMLONG(TRUE);
  }
  if (params->fsStatus & WPM_CCHTEXT) params->cchText = static_cast<ULONG>(w->text.size());
  if ((params->fsStatus & WPM_TEXT) && params->pszText && params->cchText > 0) {
    std::size_t n = std::min<std::size_t>(w->text.size(), params->cchText - 1);
    std::memcpy(params->pszText, w->text.data(), n);
    params->pszText[n] = '\0';
    params->cchText = static_cast<ULONG>(n);
  }
  return MRFROMLONG(TRUE);
}

}  // namespace pm

using namespace pm;

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  WNDPARAMS params{};
  params.fsStatus = WPM_TEXT;
  // A null text is sent as an empty string, which also gives strlen something to read. The cast
  // only fits the field's type; the default procedure copies the text and does not write to it.
  params.pszText = const_cast<PSZ>(pszText ? pszText : "");
  params.cchText = static_cast<ULONG>(std::strlen(params.pszText));
  return LONGFROMMR(WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&params), MPVOID)) ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  WNDPARAMS params{};
  params.fsStatus = WPM_CCHTEXT;
  // A result of 0 means either an empty text or a message that was not handled.
  if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&params), MPVOID)) return 0;
  return static_cast<LONG>(params.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  if (!pchBuffer || cchBufferMax <= 0) return 0;
  // Emptied before the message goes out, so a failed query leaves an empty string behind.
  pchBuffer[0] = '\0';
  WNDPARAMS params{};
  params.fsStatus = WPM_TEXT;
  params.cchText = static_cast<ULONG>(cchBufferMax);
  params.pszText = pchBuffer;
  if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&params), MPVOID)) return 0;
  // The window's own procedure may have filled the buffer without a terminator, and strlen below
  // needs one within bounds.
  pchBuffer[cchBufferMax - 1] = '\0';
  return static_cast<LONG>(std::strlen(pchBuffer));
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  return static_cast<ULONG>(WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), cchBufferMax, pchBuffer));
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}
