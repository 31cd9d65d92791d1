// The push button: a raised face that sinks while it is pressed, a thicker
// border when it is the default button, halftoned text when disabled. A
// press (mouse released over it, the space bar, BM_CLICK) posts WM_COMMAND
// to the owner with the button's id and CMDSRC_PUSHBUTTON.
#include "base/region.h"
#include "controls/control_paint.h"
#include "controls/control_record.h"
#include "controls/standard_classes.h"
#include "core/access_hook.h"

#include <pm/button.h>
#include <pm/dialog.h>
#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pm {

namespace {

struct ButtonState : RecordLife {
  bool hilite = false;    // drawn pressed
  bool tracking = false;  // the mouse went down on the button and is captured
  // Set by a space key-down seen here, so that a key-up whose key-down went to another window
  // presses nothing.
  bool spaceDown = false;
};

// The state record sits in the class's words after QWL_USER, which is the application's.
constexpr LONG kStateWord = 8;

// Taking the focus on a press tells the window that had it, which may
// destroy the button meanwhile.
using Record = ControlRecord<ButtonState, kStateWord>;

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// The buffer has one byte more than the text for the terminating null; the resize to the copied
// count drops it again.
std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data())));
  return text;
}

void Redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

void SetHilite(HWND hwnd, ButtonState &state, bool hilite) {
  if (state.hilite == hilite) return;
  state.hilite = hilite;
  Redraw(hwnd);
  NotifyAccess(hwnd, AccessChange::States);
}

// Posts rather than sends, so the owner acts after the button has finished its own message.
// Without an owner the press is dropped.
void ButtonPress(HWND hwnd, bool byPointer) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner == NULLHANDLE) return;
  WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
             MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
}

// Strips of width w along the edges of r: the light ones top and left, the
// dark ones bottom and right, meeting in a step of half their width.
void Bevel(HPS hps, const RECTL &r, LONG w, LONG light, LONG dark) {
  const LONG step = std::max<LONG>(w / 2, 1);
  RECTL top{r.xLeft, r.yTop - w, r.xRight, r.yTop};
  RECTL left{r.xLeft, r.yBottom, r.xLeft + w, r.yTop};
  RECTL bottom{r.xLeft + step, r.yBottom, r.xRight, r.yBottom + w};
  RECTL right{r.xRight - w, r.yBottom, r.xRight, r.yTop - step};
  WinFillRect(hps, &top, light);
  WinFillRect(hps, &left, light);
  WinFillRect(hps, &bottom, dark);
  WinFillRect(hps, &right, dark);
}

// A negative value grows the rectangle, as the focus box in ButtonPaint needs.
RECTL Inset(RECTL r, LONG by) { return RECTL{r.xLeft + by, r.yBottom + by, r.xRight - by, r.yTop - by}; }

void ButtonPaint(HWND hwnd, const ButtonState &state) {
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  UseRgbColours(hps);
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  const LONG border = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0);
  const LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  const LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  const LONG face = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);

  // The outline, a border wide or two for the default button.
  const LONG u = BorderWidth();
  WinFillRect(hps, &rect, border);
  RECTL inner = Inset(rect, ((StyleOf(hwnd) & BS_DEFAULT) ? 2 : 1) * u);
  WinFillRect(hps, &inner, face);
  if (state.hilite)
    Bevel(hps, inner, 2 * u, dark, light);
  else
    Bevel(hps, inner, 2 * u, light, dark);

  RECTL textRect = Inset(inner, 2 * u);
  if (state.hilite) {
    textRect.xLeft += u;
    textRect.xRight += u;
    textRect.yBottom -= u;
    textRect.yTop -= u;
  }
  std::string text = TextOf(hwnd);
  const ULONG flags = DT_CENTER | DT_VCENTER | DT_MNEMONIC;
  LONG colour = ControlColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
  WinDrawText(hps, -1, text.data(), &textRect, colour, 0, flags);
  RECTL extent = textRect;
  WinDrawText(hps, -1, text.data(), &extent, colour, 0, flags | DT_QUERYEXTENT);
  if (!WinIsWindowEnabled(hwnd)) HalftoneRect(hps, extent, face);
  if (WinQueryFocus(HWND_DESKTOP) == hwnd && !text.empty()) {
    // A dotted box around the text tells where the keyboard acts.
    RECTL box = Inset(extent, -u);
    RECTL edges[4] = {{box.xLeft, box.yTop - u, box.xRight, box.yTop},
                      {box.xLeft, box.yBottom, box.xRight, box.yBottom + u},
                      {box.xLeft, box.yBottom, box.xLeft + u, box.yTop},
                      {box.xRight - u, box.yBottom, box.xRight, box.yTop}};
    for (const RECTL &edge : edges) HalftoneRect(hps, edge, border, u);
  }
  WinEndPaint(hps);
}

bool Inside(HWND hwnd, MPARAM mp1) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  return RectContains(rect, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
}

MRESULT ButtonMouseDown(HWND hwnd, ButtonState &state) {
  if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
  if (!(StyleOf(hwnd) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
  if (state.destroyed) return MRFROMLONG(TRUE);
  WinSetCapture(HWND_DESKTOP, hwnd);
  state.tracking = true;
  SetHilite(hwnd, state, true);
  return MRFROMLONG(TRUE);
}

// Dragging off the button raises it and dragging back sinks it, so the highlight tells
// ButtonMouseUp whether a release counts as a press.
MRESULT ButtonMouseMove(HWND hwnd, ButtonState &state, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (state.tracking) SetHilite(hwnd, state, Inside(hwnd, mp1));
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Ends the tracking before anything is posted. A release with the button raised is a cancelled
// press, and one without a matching mouse-down is ignored.
MRESULT ButtonMouseUp(HWND hwnd, ButtonState &state) {
  if (!state.tracking) return MRFROMLONG(TRUE);
  state.tracking = false;
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  if (state.hilite) {
    SetHilite(hwnd, state, false);
    ButtonPress(hwnd, true);
  }
  return MRFROMLONG(TRUE);
}

// The space bar presses the button: down shows it pressed, up presses it.
MRESULT ButtonChar(HWND hwnd, ButtonState &state, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  const bool space = (fs & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE;
  // Space with Ctrl or Alt is left to the default procedure; a top-level frame uses Alt+Space for
  // its system menu.
  if (!space || (fs & (KC_CTRL | KC_ALT))) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (!(fs & KC_KEYUP)) {
    state.spaceDown = true;
    SetHilite(hwnd, state, true);
  } else if (state.spaceDown) {
    state.spaceDown = false;
    SetHilite(hwnd, state, false);
    ButtonPress(hwnd, false);
  }
  return MRFROMLONG(TRUE);
}

// The dialog procedure reads these bits: with DLGC_PUSHBUTTON, Enter clicks the focused button;
// with DLGC_DEFAULT, Enter finds this one when the focus is not on an enabled push button.
ULONG ButtonDialogCode(HWND hwnd) {
  return DLGC_BUTTON | DLGC_PUSHBUTTON | ((StyleOf(hwnd) & BS_DEFAULT) ? DLGC_DEFAULT : 0);
}

// The style bit is the only record of being the default, and both the border width and the dialog
// code are taken from it.
void ButtonSetDefault(HWND hwnd, bool isDefault) {
  ULONG style = StyleOf(hwnd);
  ULONG changed = isDefault ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT);
  if (changed == style) return;
  WinSetWindowULong(hwnd, QWL_STYLE, changed);
  Redraw(hwnd);
}

MRESULT ButtonCreate(HWND hwnd) {
  return Record::Attach(hwnd, std::make_unique<ButtonState>()) ? nullptr : MRFROMLONG(TRUE);
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return ButtonCreate(hwnd);
  Record::Use state(hwnd);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_DESTROY: Record::Detach(hwnd); return nullptr;
    case WM_PAINT: ButtonPaint(hwnd, *state); return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return ButtonMouseDown(hwnd, *state);
    case WM_MOUSEMOVE: return ButtonMouseMove(hwnd, *state, msg, mp1, mp2);
    case WM_BUTTON1UP: return ButtonMouseUp(hwnd, *state);
    case WM_CHAR: return ButtonChar(hwnd, *state, msg, mp1, mp2);
    case BM_CLICK:
      if (WinIsWindowEnabled(hwnd)) ButtonPress(hwnd, false);
      return nullptr;
    case BM_QUERYHILITE: return MRFROMLONG(state->hilite);
    case BM_SETHILITE: {
      bool was = state->hilite;
      SetHilite(hwnd, *state, LONGFROMMP(mp1) != 0);
      return MRFROMLONG(was);
    }
    case BM_SETDEFAULT: ButtonSetDefault(hwnd, LONGFROMMP(mp1) != 0); return MRFROMLONG(TRUE);
    case WM_QUERYDLGCODE: return MRFROMLONG(ButtonDialogCode(hwnd));
    case WM_MATCHMNEMONIC: return MRFROMLONG(IsMnemonicOf(TextOf(hwnd).c_str(), SHORT1FROMMP(mp1)));
    case WM_SETFOCUS:
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: Redraw(hwnd); return nullptr;
    case WM_SETWINDOWPARAMS: {
      MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
      Redraw(hwnd);
      return result;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void RegisterButtonClass() {
  RegisterButtonAccess();
  WinRegisterClass(NULLHANDLE, WC_BUTTON, ButtonProc, 0, 16);
}

}  // namespace pm
