// WinDefDlgProc: the keyboard interface of dialogs, and dismissing them.
// What a dialog does not handle goes to the procedure of its window class
// (the frame's).
#include "core/accel.h"
#include "core/dialog.h"
#include "core/window_table.h"

#include <pm/button.h>
#include <pm/dialog.h>
#include <pm/win.h>

#include <vector>

namespace pm {

namespace {

MRESULT PassToClass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const Window *w = FindRealWindow(hwnd);
  if (w && w->windowClass && w->windowClass->proc) return w->windowClass->proc(hwnd, msg, mp1, mp2);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

ULONG DialogCode(HWND hwnd) { return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID)); }

bool Focusable(HWND hwnd) { return CanTakeDialogFocus(hwnd); }

std::vector<HWND> ChildrenOf(HWND hwndDlg) {
  std::vector<HWND> children;
  for (HWND child = WinQueryWindow(hwndDlg, QW_TOP); child != NULLHANDLE; child = WinQueryWindow(child, QW_NEXT))
    children.push_back(child);
  return children;
}

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// A dialog inside another window (a notebook page) hands a Tab that would
// go round the end of its own controls to that window, which may take the
// focus to its own part; false when it does not.
bool TabOut(HWND hwndDlg, MPARAM mp1, MPARAM mp2) {
  HWND parent = WinQueryWindow(hwndDlg, QW_PARENT);
  if (parent == NULLHANDLE || parent == HWND_DESKTOP || parent == HWND_OBJECT) return false;
  return WinSendMsg(parent, WM_CHAR, mp1, mp2) != nullptr;
}

// Tab and back tab: the next (previous) control with WS_TABSTOP, round the end.
void MoveTab(HWND hwndDlg, bool forward, MPARAM mp1, MPARAM mp2) {
  std::vector<HWND> children = ChildrenOf(hwndDlg);
  if (children.empty()) return;
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(children.size());
  HWND current = ChildHoldingFocus(hwndDlg);
  std::ptrdiff_t at = forward ? -1 : n;
  for (std::ptrdiff_t i = 0; i < n; ++i)
    if (children[i] == current) at = i;
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    std::ptrdiff_t i = ((forward ? at + step : at - step) % n + n) % n;
    HWND candidate = children[i];
    if ((StyleOf(candidate) & WS_TABSTOP) && Focusable(candidate)) {
      const bool around = forward ? i <= at : i >= at;
      if (around && TabOut(hwndDlg, mp1, mp2)) return;
      WinSetFocus(HWND_DESKTOP, candidate);
      return;
    }
  }
}

// Arrow keys: the next (previous) control of the focus's group, round the
// group's end. A group starts at a control with WS_GROUP and runs to the next.
void MoveInGroup(HWND hwndDlg, bool forward) {
  std::vector<HWND> children = ChildrenOf(hwndDlg);
  HWND current = ChildHoldingFocus(hwndDlg);
  std::size_t at = children.size();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] == current) at = i;
  if (at == children.size()) return;
  std::size_t first = at;
  while (first > 0 && !(StyleOf(children[first]) & WS_GROUP)) --first;
  std::size_t end = at + 1;
  while (end < children.size() && !(StyleOf(children[end]) & WS_GROUP)) ++end;
  const std::size_t n = end - first;
  for (std::size_t step = 1; step < n; ++step) {
    std::size_t offset = at - first;
    std::size_t i = first + (forward ? (offset + step) % n : (offset + n - step) % n);
    if (Focusable(children[i])) {
      WinSetFocus(HWND_DESKTOP, children[i]);
      return;
    }
  }
}

// Enter: the push button that has the focus, else the default push button.
bool PressDefault(HWND hwndDlg) {
  HWND focus = ChildHoldingFocus(hwndDlg);
  if (focus != NULLHANDLE && (DialogCode(focus) & DLGC_PUSHBUTTON) && WinIsWindowEnabled(focus)) {
    WinSendMsg(focus, BM_CLICK, MPFROMLONG(FALSE), MPVOID);
    return true;
  }
  for (HWND child : ChildrenOf(hwndDlg)) {
    if (!(DialogCode(child) & DLGC_DEFAULT)) continue;
    if (WinIsWindowEnabled(child) && WinIsWindowVisible(child))
      WinSendMsg(child, BM_CLICK, MPFROMLONG(FALSE), MPVOID);
    return true;
  }
  return false;
}

// A character that is the mnemonic of a control: a push button is pressed,
// any other control gets the focus (a static text passes it to the next
// control that can take it).
bool MatchMnemonic(HWND hwndDlg, USHORT character) {
  std::vector<HWND> children = ChildrenOf(hwndDlg);
  for (std::size_t i = 0; i < children.size(); ++i) {
    HWND child = children[i];
    if (!WinIsWindowVisible(child)) continue;
    if (!WinSendMsg(child, WM_MATCHMNEMONIC, MPFROMSHORT(character), MPVOID)) continue;
    ULONG code = DialogCode(child);
    if (code & DLGC_PUSHBUTTON) {
      if (WinIsWindowEnabled(child)) WinSendMsg(child, BM_CLICK, MPFROMLONG(FALSE), MPVOID);
      return true;
    }
    for (std::size_t j = i; j < children.size(); ++j)
      if (Focusable(children[j])) {
        WinSetFocus(HWND_DESKTOP, children[j]);
        return true;
      }
    return true;
  }
  return false;
}

bool HandleDialogKey(HWND hwndDlg, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  if (fs & KC_KEYUP) return false;
  if (fs & KC_VIRTUALKEY) {
    switch (SHORT2FROMMP(mp2)) {
      case VK_TAB:
        MoveTab(hwndDlg, (fs & KC_SHIFT) == 0, mp1, mp2);
        return true;
      case VK_BACKTAB: MoveTab(hwndDlg, false, mp1, mp2); return true;
      case VK_LEFT:
      case VK_UP: MoveInGroup(hwndDlg, false); return true;
      case VK_RIGHT:
      case VK_DOWN: MoveInGroup(hwndDlg, true); return true;
      case VK_NEWLINE:
      case VK_ENTER: return PressDefault(hwndDlg);
      case VK_ESC:
        // Shift+Esc (the system menu) and Alt+Esc are the frame's.
        if (fs & (KC_SHIFT | KC_ALT | KC_CTRL)) return false;
        WinSendMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return true;
      default: break;
    }
  }
  if ((fs & KC_CHAR) && !(fs & KC_CTRL) && SHORT1FROMMP(mp2) > ' ')
    return MatchMnemonic(hwndDlg, SHORT1FROMMP(mp2));
  return false;
}

}  // namespace

}  // namespace pm

using namespace pm;

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return MRFROMLONG(FALSE);
    case WM_CHAR:
      if (HandleDialogKey(hwndDlg, mp1, mp2)) return MRFROMLONG(TRUE);
      break;
    case WM_TRANSLATEACCEL:
      if (mp1 && TranslateWithAccelTables(hwndDlg, *static_cast<PQMSG>(PVOIDFROMMP(mp1)))) return MRFROMLONG(TRUE);
      break;
    case WM_COMMAND:
      WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CLOSE:
      WinDismissDlg(hwndDlg, DID_CANCEL);
      return nullptr;
    default: break;
  }
  return PassToClass(hwndDlg, msg, mp1, mp2);
}
