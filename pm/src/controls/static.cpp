// The static control: text in the window's font and colours, aligned and
// broken into lines by the DT_* flags of its style, "~" marking a mnemonic;
// or, with SS_ICON, a pointer. It keeps its text and style in the window
// itself and an icon's handle in a word of its class.
#include "controls/control_paint.h"
#include "controls/standard_classes.h"

#include <pm/dialog.h>
#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/static.h>
#include <pm/win.h>

#include <string>

namespace pm {

namespace {

constexpr ULONG kTypeMask = 0x007F;
constexpr ULONG kTextFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK;
// After the pointer-sized QWL_USER, which belongs to the application.
constexpr LONG kIconWord = 8;
constexpr ULONG kWindowWords = kIconWord + sizeof(ULONG);

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data())));
  return text;
}

// Paints the background of the whole control, then its text.
void StaticPaint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  UseRgbColours(hps);
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  WinFillRect(hps, &rect, ControlColour(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND));
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  if ((style & kTypeMask) == SS_TEXT) {
    const bool enabled = WinIsWindowEnabled(hwnd);
    LONG colour = enabled ? ControlColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWSTATICTEXT)
                          : ControlColour(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                          SYSCLR_MENUDISABLEDTEXT);
    std::string text = TextOf(hwnd);
    DrawControlText(hps, text.c_str(), rect, colour, (style & kTextFlags) | DT_MNEMONIC);
  } else if ((style & kTypeMask) == SS_ICON) {
    HPOINTER icon = WinQueryWindowULong(hwnd, kIconWord);
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    if (icon != NULLHANDLE)
      WinDrawPointer(hps, (rect.xRight - rect.xLeft - cx) / 2, (rect.yTop - rect.yBottom - cy) / 2, icon, DP_NORMAL);
  }
  WinEndPaint(hps);
}

MRESULT StaticSetParams(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return result;
}


MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: StaticPaint(hwnd); return nullptr;
    case WM_SETWINDOWPARAMS: return StaticSetParams(hwnd, msg, mp1, mp2);
    case WM_PRESPARAMCHANGED:
    case WM_ENABLE: WinInvalidateRect(hwnd, nullptr, FALSE); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
    case SM_SETHANDLE:
      WinSetWindowULong(hwnd, kIconWord, LONGFROMMP(mp1));
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    case SM_QUERYHANDLE: return MRFROMLONG(WinQueryWindowULong(hwnd, kIconWord));
    case WM_MATCHMNEMONIC: return MRFROMLONG(IsMnemonicOf(TextOf(hwnd).c_str(), SHORT1FROMMP(mp1)));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void RegisterStaticClass() {
  RegisterStaticAccess();
  WinRegisterClass(NULLHANDLE, WC_STATIC, StaticProc, 0, kWindowWords);
}

}  // namespace pm
