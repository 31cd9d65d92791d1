// WinMessageBox: a dialog made from a template built in memory (the text as
// static text with word break, a row of push buttons), centred on the
// screen and run modally for its owner. Its buttons' ids are the MBID_*
// values, so the command that dismisses it is the answer.
#include "controls/msgbox_internal.h"
#include "core/dialog.h"

#include <pm/button.h>
#include <pm/dialog.h>
#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/msgbox.h>
#include <pm/static.h>
#include <pm/win.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pm {

namespace {

struct BoxButton {
  const char *text;
  USHORT id;
};

std::vector<BoxButton> ButtonsOf(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL: return {{"~OK", MBID_OK}, {"~Cancel", MBID_CANCEL}};
    case MB_RETRYCANCEL: return {{"~Retry", MBID_RETRY}, {"~Cancel", MBID_CANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"~Abort", MBID_ABORT}, {"~Retry", MBID_RETRY}, {"~Ignore", MBID_IGNORE}};
    case MB_YESNO: return {{"~Yes", MBID_YES}, {"~No", MBID_NO}};
    case MB_YESNOCANCEL: return {{"~Yes", MBID_YES}, {"~No", MBID_NO}, {"~Cancel", MBID_CANCEL}};
    case MB_CANCEL: return {{"~Cancel", MBID_CANCEL}};
    case MB_ENTER: return {{"~Enter", MBID_ENTER}};
    case MB_ENTERCANCEL: return {{"~Enter", MBID_ENTER}, {"~Cancel", MBID_CANCEL}};
    default: return {{"~OK", MBID_OK}};
  }
}

// Layout in dialog units (a character is about 4 wide and 8 high).
constexpr SHORT kMargin = 6;
constexpr SHORT kTextWidth = 200;
constexpr SHORT kButtonCx = 40, kButtonCy = 14, kButtonGap = 6;
constexpr SHORT kMaxLines = 40;
constexpr USHORT kTextId = 100;
constexpr USHORT kIconId = 101;

// The system pointer that shows the kind of box, or 0 for a box without one.
LONG IconOf(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ICONHAND: return SPTR_ICONERROR;
    case MB_ICONEXCLAMATION: return SPTR_ICONWARNING;
    case MB_ICONASTERISK: return SPTR_ICONINFORMATION;
    case MB_ICONQUESTION: return SPTR_ICONQUESTION;
    default: return 0;
  }
}

// The system icon's size in dialog units, rounded up.
POINTL IconSizeInDialogUnits() {
  POINTL size[1] = {{WinQuerySysValue(HWND_DESKTOP, SV_CXICON), WinQuerySysValue(HWND_DESKTOP, SV_CYICON)}};
  POINTL unit[1] = {{1000, 1000}};
  WinMapDlgPoints(HWND_DESKTOP, unit, 1, TRUE);  // pels of 1000 units
  if (unit[0].x <= 0 || unit[0].y <= 0) return size[0];
  return POINTL{(size[0].x * 1000 + unit[0].x - 1) / unit[0].x, (size[0].y * 1000 + unit[0].y - 1) / unit[0].y};
}

SHORT LinesFor(const char *text) {
  // An estimate from the average character width, with a line to spare.
  std::size_t length = std::strlen(text);
  std::size_t perLine = kTextWidth / 4;
  std::size_t lines = length / perLine + 2;
  return static_cast<SHORT>(std::min<std::size_t>(lines, kMaxLines));
}

DialogItem BoxTemplate(PCSZ text, PCSZ caption, ULONG style) {
  std::vector<BoxButton> buttons = ButtonsOf(style);
  const std::size_t defaultIndex = std::min<std::size_t>((style >> 8) & 0x3, buttons.size() - 1);

  POINTL chrome[1] = {{0, WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME)}};
  WinMapDlgPoints(HWND_DESKTOP, chrome, 1, FALSE);
  const bool withIcon = IconOf(style) != 0;
  const POINTL icon = withIcon ? IconSizeInDialogUnits() : POINTL{0, 0};
  const SHORT iconCx = static_cast<SHORT>(withIcon ? icon.x + kMargin : 0);
  const SHORT textCy = static_cast<SHORT>(std::max<LONG>(LinesFor(text) * 8, icon.y));
  const SHORT rowCx = static_cast<SHORT>(buttons.size() * kButtonCx + (buttons.size() - 1) * kButtonGap);
  const SHORT cx = static_cast<SHORT>(std::max<SHORT>(static_cast<SHORT>(iconCx + kTextWidth), rowCx) + 2 * kMargin);
  const SHORT cy = static_cast<SHORT>(kMargin + kButtonCy + kMargin + textCy + kMargin + chrome[0].y);

  POINTL screen[1] = {{WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)}};
  WinMapDlgPoints(HWND_DESKTOP, screen, 1, FALSE);

  DialogItem frame;
  frame.className = WC_FRAME;
  frame.text = caption ? caption : "Error";
  frame.style = WS_CLIPSIBLINGS | WS_SAVEBITS | 0x0080;  // FS_DLGBORDER
  frame.frameFlags = 0x0001 | ((style & MB_MOVEABLE) ? 0x0002 : 0);  // FCF_TITLEBAR, FCF_SYSMENU
  frame.x = static_cast<SHORT>((screen[0].x - cx) >> 1);
  frame.y = static_cast<SHORT>((screen[0].y - cy) >> 1);
  frame.cx = cx;
  frame.cy = cy;

  // The icon at the top left, the text wrapping beside it.
  const SHORT textY = static_cast<SHORT>(kMargin + kButtonCy + kMargin);
  if (withIcon) {
    DialogItem picture;
    picture.className = WC_STATIC;
    picture.id = kIconId;
    picture.style = WS_VISIBLE | SS_ICON;
    picture.x = kMargin;
    picture.y = static_cast<SHORT>(textY + textCy - icon.y);
    picture.cx = static_cast<SHORT>(icon.x);
    picture.cy = static_cast<SHORT>(icon.y);
    frame.children.push_back(picture);
  }
  DialogItem label;
  label.className = WC_STATIC;
  label.text = text;
  label.id = kTextId;
  label.style = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK;
  label.x = static_cast<SHORT>(kMargin + iconCx);
  label.y = textY;
  label.cx = static_cast<SHORT>(cx - 2 * kMargin - iconCx);
  label.cy = textCy;
  frame.children.push_back(label);

  SHORT x = static_cast<SHORT>((cx - rowCx) / 2);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    DialogItem b;
    b.className = WC_BUTTON;
    b.text = buttons[i].text;
    b.id = buttons[i].id;
    b.style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defaultIndex ? BS_DEFAULT : 0);
    b.x = x;
    b.y = kMargin;
    b.cx = kButtonCx;
    b.cy = kButtonCy;
    frame.children.push_back(b);
    x = static_cast<SHORT>(x + kButtonCx + kButtonGap);
  }
  return frame;
}

// The answer to Esc and Close: Cancel where the box has it, the only button
// of a box with one, else none (the box stays).
void BoxCancel(HWND hwnd) {
  if (WinWindowFromID(hwnd, MBID_CANCEL)) {
    WinDismissDlg(hwnd, MBID_CANCEL);
    return;
  }
  HWND only = NULLHANDLE;
  int buttons = 0;
  for (HWND c = WinQueryWindow(hwnd, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
    if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_PUSHBUTTON) {
      only = c;
      ++buttons;
    }
  if (buttons == 1) WinDismissDlg(hwnd, WinQueryWindowUShort(only, QWS_ID));
}

MRESULT MessageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND:
      if (SHORT1FROMMP(mp2) == CMDSRC_PUSHBUTTON) {
        WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
        BoxCancel(hwnd);
      }
      return nullptr;
    case WM_CLOSE: BoxCancel(hwnd); return nullptr;
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

bool IsMessageBox(HWND hwnd) {
  return WinQueryWindowPtr(hwnd, QWP_PFNWP) == reinterpret_cast<PVOID>(&MessageBoxProc);
}

std::string MessageBoxText(HWND hwnd) {
  HWND text = WinWindowFromID(hwnd, kTextId);
  std::string out(static_cast<std::size_t>(WinQueryWindowTextLength(text)) + 1, '\0');
  out.resize(static_cast<std::size_t>(WinQueryWindowText(text, static_cast<LONG>(out.size()), out.data())));
  return out;
}

}  // namespace pm

using namespace pm;

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle) {
  DialogItem frame = BoxTemplate(pszText ? pszText : "", pszCaption, flStyle);
  if (hwndParent == NULLHANDLE) hwndParent = HWND_DESKTOP;
  HWND hwnd = CreateDialogFromTemplate(hwndParent, hwndOwner, MessageBoxProc, frame, idWindow, nullptr);
  if (hwnd == NULLHANDLE) return MBID_ERROR;
  if (LONG icon = IconOf(flStyle))
    WinSendDlgItemMsg(hwnd, kIconId, SM_SETHANDLE, MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, icon, FALSE)), MPVOID);
  // The default button takes the focus, so that Enter answers with it; the
  // modal loop gives it only after noting where the focus was before.
  HWND defaultButton = NULLHANDLE;
  for (HWND c = WinQueryWindow(hwnd, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
    if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_DEFAULT) defaultButton = c;
  ULONG result = RunDialogModally(hwnd, defaultButton);
  WinDestroyWindow(hwnd);
  return result == DID_ERROR ? MBID_ERROR : result;
}
