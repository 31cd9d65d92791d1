// The minimise button at the right of the title row: a raised button with a
// small square; a click minimises the frame, or restores it when it is
// minimised.
#include "controls/control_paint.h"
#include "controls/frame_internal.h"

#include <pm/gpi.h>
#include <pm/menu.h>
#include <pm/win.h>

namespace pm {

namespace {

// Byte offset of the pressed flag in the window's extra bytes; kMinMaxBytes must leave room for a
// ULONG from here.
constexpr LONG kPressedWord = 4;
constexpr ULONG kMinMaxBytes = 8;

bool IsPressed(HWND hwnd) { return WinQueryWindowULong(hwnd, kPressedWord) != 0; }

void SetPressed(HWND hwnd, bool pressed) {
  // Repaints only on a real change.
  if (IsPressed(hwnd) == pressed) return;
  WinSetWindowULong(hwnd, kPressedWord, pressed ? 1 : 0);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void MinMaxPaint(HWND hwnd) {
  RECTL all{};
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  WinQueryWindowRect(hwnd, &all);
  const LONG cx = all.xRight, cy = all.yTop, u = BorderWidth();
  const bool pressed = IsPressed(hwnd);
  WinFillRect(hps, &all, SYSCLR_BUTTONMIDDLE);
  RECTL top{0, cy - u, cx, cy}, left{0, 0, u, cy}, bottom{0, 0, cx, u}, right{cx - u, 0, cx, cy};
  const LONG lit = pressed ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
  const LONG shade = pressed ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
  WinFillRect(hps, &top, lit);
  WinFillRect(hps, &left, lit);
  WinFillRect(hps, &bottom, shade);
  WinFillRect(hps, &right, shade);
  // A small square low in the button stands for minimising.
  const LONG side = cx / 4 > 1 ? cx / 4 : 2;
  RECTL mark{(cx - side) / 2, cy / 4, (cx - side) / 2 + side, cy / 4 + side};
  WinFillRect(hps, &mark, SYSCLR_WINDOWTEXT);
  WinEndPaint(hps);
}

MRESULT MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: MinMaxPaint(hwnd); return nullptr;
    case WM_BUTTON1DOWN:
      SetPressed(hwnd, true);
      // With the capture, the release arrives here even when the pointer has left the button;
      // otherwise it could stay drawn as pressed.
      WinSetCapture(HWND_DESKTOP, hwnd);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: {
      // A release without a press on this button does nothing.
      if (!IsPressed(hwnd)) return MRFROMLONG(TRUE);
      SetPressed(hwnd, false);
      if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
      RECTL all{};
      WinQueryWindowRect(hwnd, &all);
      // Read as signed, since captured coordinates can lie left of or below the button: 0xFFFF
      // means -1. Releasing outside cancels the click.
      const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
      if (x < 0 || y < 0 || x >= all.xRight || y >= all.yTop) return MRFROMLONG(TRUE);
      // CreateMinMaxButton makes the frame both parent and owner, so the owner is the window to
      // command.
      HWND frame = WinQueryWindow(hwnd, QW_OWNER);
      const bool minimized = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED) != 0;
      WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(minimized ? SC_RESTORE : SC_MINIMIZE), MPFROM2SHORT(0, TRUE));
      return MRFROMLONG(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void RegisterMinMaxClass() { WinRegisterClass(NULLHANDLE, kMinMaxClass, MinMaxProc, 0, kMinMaxBytes); }

// The class must be registered first. The button starts with no size and shows nothing until it is
// given one.
HWND CreateMinMaxButton(HWND frame) {
  return WinCreateWindow(frame, kMinMaxClass, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_MINMAX, nullptr,
                         nullptr);
}

}  // namespace pm
