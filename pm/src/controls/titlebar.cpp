// The title bar: the frame's text centred on the active or inactive title
// colour (from its beginning and cut with an ellipsis when it is too long);
// pressing it starts moving the frame.
#include "controls/frame_internal.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <string>

namespace pm {

namespace {

constexpr LONG kHiliteWord = 4;
constexpr ULONG kTitleBarBytes = 8;

bool IsHilited(HWND hwnd) { return WinQueryWindowULong(hwnd, kHiliteWord) != 0; }

void TitleBarPaint(HWND hwnd) {
  RECTL all{};
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  WinQueryWindowRect(hwnd, &all);
  const bool active = IsHilited(hwnd);
  WinFillRect(hps, &all, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
  LONG length = WinQueryWindowTextLength(hwnd);
  if (length > 0) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    WinQueryWindowText(hwnd, length + 1, text.data());
    RECTL box = all;
    WinDrawText(hps, -1, text.data(), &box, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT,
                active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE, DT_CENTER | DT_VCENTER | DT_ELLIPSIS);
  }
  WinEndPaint(hps);
}

MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: TitleBarPaint(hwnd); return nullptr;
    case TBM_SETHILITE:
      // Both sides are compared as truth values, so a repeated request with another nonzero value
      // causes no repaint; the stored word is only ever set to 0 or 1.
      if (IsHilited(hwnd) != (LONGFROMMP(mp1) != 0)) {
        WinSetWindowULong(hwnd, kHiliteWord, LONGFROMMP(mp1) ? 1 : 0);
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return MRFROMLONG(TRUE);
    case TBM_QUERYHILITE: return MRFROMLONG(IsHilited(hwnd) ? TRUE : FALSE);
    case WM_SETWINDOWPARAMS: {
      // The default procedure goes first so that the new text is in place before the repaint asks
      // for it.
      MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_BUTTON1DOWN:
      // Dragging the title bar moves the frame.
      WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_TRACKFRAME, MPFROMLONG(TF_MOVE), MPVOID);
      return MRFROMLONG(TRUE);
    // Answered here, so a double click neither starts a move nor reaches the default procedure.
    case WM_BUTTON1DBLCLK: return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void RegisterTitleBarClass() { WinRegisterClass(NULLHANDLE, WC_TITLEBAR, TitleBarProc, 0, kTitleBarBytes); }

}  // namespace pm
