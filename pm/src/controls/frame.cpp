// The frame window: its frame controls laid out around the client, the border,
// activation, minimising and restoring, and the system commands.
#include "controls/frame_internal.h"

#include "base/region.h"
#include "core/focus.h"
#include "core/window_table.h"

#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/menu.h>
#include <pm/win.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace pm {

namespace {

// Commands the frame gives itself from keys count as accelerator commands.
constexpr USHORT kCommandFromKey = 3;

constexpr std::array<USHORT, 4> kFrameControls = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_CLIENT};

// Its client and frame controls may destroy the frame while it sends to them.
using Record = ControlRecord<FrameData, kFrameDataWord>;

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool IsMinimized(HWND hwnd) { return (StyleOf(hwnd) & WS_MINIMIZED) != 0; }
HWND Control(HWND frame, USHORT id) { return WinWindowFromID(frame, id); }

// The creation flags that are frame styles of their own.
ULONG StylesFromFlags(ULONG flags) {
  ULONG style = 0;
  if (flags & FCF_SIZEBORDER) style |= FS_SIZEBORDER;
  if (flags & FCF_DLGBORDER) style |= FS_DLGBORDER;
  if (flags & FCF_BORDER) style |= FS_BORDER;
  if (flags & FCF_ICON) style |= FS_ICON;
  if (flags & FCF_TASKLIST) style |= FS_TASKLIST;
  if (flags & FCF_NOBYTEALIGN) style |= FS_NOBYTEALIGN;
  if (flags & FCF_NOMOVEWITHOWNER) style |= FS_NOMOVEWITHOWNER;
  return style;
}

// WM_CREATE: the record, the styles the flags imply and the frame controls.
MRESULT FrameCreate(HWND hwnd, const FRAMECDATA *data, const CREATESTRUCT *create) {
  auto record = std::make_unique<FrameData>();
  // Control data shorter than its own record gives only what it covers.
  const bool hasFlags = data && data->cb >= offsetof(FRAMECDATA, hmodResources);
  const bool hasResources = data && data->cb >= sizeof(FRAMECDATA);
  ULONG flags = hasFlags ? data->flCreateFlags : 0;
  record->createFlags = flags;
  WinSetWindowULong(hwnd, QWL_STYLE, StyleOf(hwnd) | StylesFromFlags(flags));
  if ((flags & FCF_ICON) && hasResources) {
    record->icon = WinLoadPointer(HWND_DESKTOP, data->hmodResources, data->idResources);
    record->ownIcon = record->icon != NULLHANDLE;
  }
  if (!Record::Attach(hwnd, std::move(record))) return MRFROMLONG(TRUE);
  PCSZ title = create ? create->pszText : nullptr;
  if (flags & FCF_SYSMENU) {
    if (!CreateSystemMenu(hwnd, flags)) return MRFROMLONG(TRUE);
  }
  if (flags & FCF_TITLEBAR) {
    if (!WinCreateWindow(hwnd, WC_TITLEBAR, title, WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, FID_TITLEBAR, nullptr,
                         nullptr)) {
      return MRFROMLONG(TRUE);
    }
  }
  if (flags & FCF_MINBUTTON) {
    if (!CreateMinMaxButton(hwnd)) return MRFROMLONG(TRUE);
  }
  return MRFROMLONG(FALSE);
}

void FrameDestroy(HWND hwnd) {
  if (FrameData *record = FrameDataOf(hwnd); record && record->ownIcon) WinDestroyPointer(record->icon);
  Record::Detach(hwnd);
}

// WM_FORMATFRAME: the title row across the top inside the border (system menu,
// title bar, minimise button), the client below it. A minimised frame shows
// only its icon, so everything is hidden.
ULONG FormatFrame(HWND hwnd, PSWP swps, PRECTL clientRect) {
  SWP frame;
  if (!swps || !WinQueryWindowPos(hwnd, &frame)) return 0;
  const bool minimized = IsMinimized(hwnd);
  const LONG border = FrameBorderWidth(StyleOf(hwnd));
  RECTL inside{border, border, std::max(border, frame.cx - border), std::max(border, frame.cy - border)};
  const LONG row = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  HWND sysmenu = Control(hwnd, FID_SYSMENU);
  HWND titlebar = Control(hwnd, FID_TITLEBAR);
  HWND minmax = Control(hwnd, FID_MINMAX);
  HWND client = Control(hwnd, FID_CLIENT);
  ULONG count = 0;
  auto place = [&](HWND control, LONG x, LONG y, LONG cx, LONG cy) {
    SWP &swp = swps[count++];
    swp = SWP{};
    swp.hwnd = control;
    swp.x = x;
    swp.y = y;
    swp.cx = std::max<LONG>(cx, 0);
    swp.cy = std::max<LONG>(cy, 0);
    swp.fl = SWP_SIZE | SWP_MOVE | (minimized ? SWP_HIDE : SWP_SHOW);
  };
  LONG left = inside.xLeft;
  LONG right = inside.xRight;
  const LONG rowY = inside.yTop - row;
  if (sysmenu) {
    place(sysmenu, left, rowY, row, row);
    left += row;
  }
  if (minmax) {
    place(minmax, right - row, rowY, row, row);
    right -= row;
  }
  if (titlebar) place(titlebar, left, rowY, right - left, row);
  if (sysmenu || titlebar || minmax) inside.yTop = std::max(inside.yBottom, rowY);
  if (client) place(client, inside.xLeft, inside.yBottom, inside.xRight - inside.xLeft, inside.yTop - inside.yBottom);
  if (clientRect) *clientRect = inside;
  return count;
}

// Lays the frame controls out through WM_FORMATFRAME, so that a subclass may
// change the layout, and applies it.
void UpdateLayout(HWND hwnd) {
  std::array<SWP, kFrameControls.size()> swps{};
  RECTL client{};
  ULONG count = LONGFROMMR(WinSendMsg(hwnd, WM_FORMATFRAME, MPFROMP(swps.data()), MPFROMP(&client)));
  count = std::min<ULONG>(count, swps.size());
  for (ULONG i = 0; i < count; ++i) {
    const SWP &swp = swps[i];
    WinSetWindowPos(swp.hwnd, NULLHANDLE, swp.x, swp.y, swp.cx, swp.cy, swp.fl);
  }
}

// The pels inside the border of a frame that has no client: the dialog
// background, or the frame's own background colour.
void FillInterior(HPS hps, HWND hwnd, const RECTL &inside) {
  RECTL area = inside;
  ULONG found = 0;
  LONG rgb = 0;
  if (WinQueryPresParam(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &found, sizeof rgb, &rgb,
                        QPF_ID2COLORINDEX | QPF_NOINHERIT) == sizeof rgb) {
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    WinFillRect(hps, &area, rgb);
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
    return;
  }
  WinFillRect(hps, &area, SYSCLR_DIALOGBACKGROUND);
}

void FramePaint(HWND hwnd) {
  RECTL painted{};
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &painted);
  SWP frame{};
  WinQueryWindowPos(hwnd, &frame);
  const FrameData *data = FrameDataOf(hwnd);
  if (IsMinimized(hwnd)) {
    // A minimised frame is its icon on the desktop background.
    RECTL all{0, 0, frame.cx, frame.cy};
    WinFillRect(hps, &all, SYSCLR_BACKGROUND);
    if (data && data->icon) {
      LONG icon = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
      WinDrawPointer(hps, (frame.cx - icon) / 2, (frame.cy - icon) / 2, data->icon, DP_NORMAL);
    }
    WinEndPaint(hps);
    return;
  }
  const ULONG style = StyleOf(hwnd);
  PaintFrameBorder(hps, style, frame.cx, frame.cy, data && data->active);
  SWP scratch[kFrameControls.size()];
  RECTL inside{};
  FormatFrame(hwnd, scratch, &inside);
  if (HWND client = Control(hwnd, FID_CLIENT)) {
    // The client draws its own background unless it answers TRUE, which
    // leaves the erasing to the frame.
    RECTL area = inside;
    if (WinSendMsg(client, WM_ERASEBACKGROUND, MPFROMLONG(hps), MPFROMP(&area))) {
      WinFillRect(hps, &area, SYSCLR_WINDOW);
      // What was filled over the client and its children is theirs to draw again.
      SWP at{};
      WinQueryWindowPos(client, &at);
      const RECTL over = RectOffset(RectIntersection(area, painted), -at.x, -at.y);
      if (!RectIsEmpty(over)) WinInvalidateRect(client, &over, TRUE);
    }
  } else {
    FillInterior(hps, hwnd, inside);
  }
  WinEndPaint(hps);
}

void FrameActivate(HWND hwnd, bool active) {
  if (FrameData *data = FrameDataOf(hwnd)) data->active = active;
  if (HWND titlebar = Control(hwnd, FID_TITLEBAR)) WinSendMsg(titlebar, TBM_SETHILITE, MPFROMLONG(active), MPVOID);
  // The border shows the activation too; only the border, as the frame
  // controls and the client draw themselves.
  SWP frame{};
  if (!WinQueryWindowPos(hwnd, &frame) || IsMinimized(hwnd)) return;
  const LONG border = FrameBorderWidth(StyleOf(hwnd));
  const RECTL strips[4] = {{0, 0, frame.cx, border},
                           {0, frame.cy - border, frame.cx, frame.cy},
                           {0, border, border, frame.cy - border},
                           {frame.cx - border, border, frame.cx, frame.cy - border}};
  for (const RECTL &strip : strips) WinInvalidateRect(hwnd, &strip, FALSE);
}

// A minimised frame shrinks to its icon at the lower left of the screen and
// remembers where it was; restoring puts it back. Size requests while
// minimised change where it will be restored to.
void AdjustMinMax(HWND hwnd, SWP &swp) {
  FrameData *data = FrameDataOf(hwnd);
  if (!data) return;
  SWP now{};
  WinQueryWindowPos(hwnd, &now);
  const ULONG style = StyleOf(hwnd);
  const bool minimized = (style & WS_MINIMIZED) != 0;
  const bool maximized = (style & WS_MAXIMIZED) != 0;
  // Maximised, a frame fills the desktop (a window manager gives a host window
  // its own place, which comes as a move) and remembers where it was.
  auto remember = [&] {
    data->restoreX = now.x;
    data->restoreY = now.y;
    data->restoreCx = now.cx;
    data->restoreCy = now.cy;
  };
  auto place = [&](LONG x, LONG y, LONG cx, LONG cy) {
    swp.fl |= SWP_SIZE | SWP_MOVE;
    swp.x = x;
    swp.y = y;
    swp.cx = cx;
    swp.cy = cy;
  };
  if ((swp.fl & SWP_MAXIMIZE) && !minimized && !maximized) {
    remember();
    if (Window *w = FindWindow(hwnd)) w->restore = RECTL{now.x, now.y, now.x + now.cx, now.y + now.cy};
    WinSetWindowULong(hwnd, QWL_STYLE, style | WS_MAXIMIZED);
    place(0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    return;
  }
  if ((swp.fl & SWP_MINIMIZE) && !minimized) {
    remember();
    WinSetWindowULong(hwnd, QWL_STYLE, style | WS_MINIMIZED);
    const LONG side = WinQuerySysValue(HWND_DESKTOP, SV_CXICON) + 8;
    place(8, 8, side, side);
    return;
  }
  if ((swp.fl & SWP_RESTORE) && (minimized || maximized)) {
    WinSetWindowULong(hwnd, QWL_STYLE, style & ~(minimized ? WS_MINIMIZED : WS_MAXIMIZED));
    place(data->restoreX, data->restoreY, data->restoreCx, data->restoreCy);
    return;
  }
  // A move alone moves the icon; with a size it sets where the frame comes back.
  if (minimized && (swp.fl & SWP_SIZE) && !(swp.fl & SWP_MINIMIZE)) {
    data->restoreCx = swp.cx;
    data->restoreCy = swp.cy;
    if (swp.fl & SWP_MOVE) {
      data->restoreX = swp.x;
      data->restoreY = swp.y;
    }
    swp.fl &= ~SWP_SIZE;
    swp.x = now.x;
    swp.y = now.y;
    swp.fl &= ~SWP_MOVE;
  }
}

// A frame that has the focus itself hands it on: back to the window inside
// it that had it last, else to the client.
void FocusClient(HWND hwnd) {
  if (WinQueryFocus(HWND_DESKTOP) != hwnd) return;
  HWND back = FocusOnActivation(hwnd);
  if (back != hwnd && WinIsWindowVisible(back)) {
    WinSetFocus(HWND_DESKTOP, back);
    return;
  }
  HWND client = Control(hwnd, FID_CLIENT);
  if (client && WinIsWindowVisible(client)) WinSetFocus(HWND_DESKTOP, client);
}

MRESULT FrameSysCommand(HWND hwnd, USHORT command) {
  const ULONG style = StyleOf(hwnd);
  switch (command) {
    case SC_CLOSE: WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID); break;
    case SC_MINIMIZE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE); break;
    case SC_RESTORE:
      WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
      FocusClient(hwnd);
      break;
    case SC_MOVE: TrackFrame(hwnd, TF_MOVE | TF_SETPOINTERPOS); break;
    case SC_SIZE:
      if ((style & FS_SIZEBORDER) && !(style & WS_MINIMIZED)) TrackFrame(hwnd, TF_RIGHT | TF_BOTTOM | TF_SETPOINTERPOS);
      break;
    case SC_SYSMENU:
      if (HWND sysmenu = Control(hwnd, FID_SYSMENU)) WinSendMsg(sysmenu, MM_STARTMENUMODE, MPFROMLONG(TRUE), MPVOID);
      break;
    default: break;
  }
  return nullptr;
}

// Keys that reach a top-level frame: Alt+F4 closes, Alt+Space and Shift+Esc
// open the system menu. A frame inside another window, such as a dialog that
// serves as a notebook page, passes them on to its owner.
MRESULT FrameChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  const USHORT vk = SHORT2FROMMP(mp2);
  if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY) || WinQueryWindow(hwnd, QW_PARENT) != HWND_DESKTOP)
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if ((fs & KC_ALT) && vk == VK_F4) {
    WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(kCommandFromKey, FALSE));
    return MRFROMLONG(TRUE);
  }
  if (((fs & KC_ALT) && vk == VK_SPACE) || ((fs & KC_SHIFT) && vk == VK_ESC)) {
    WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(kCommandFromKey, FALSE));
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// A press on a minimised frame selects it; it becomes a move only once the
// pointer leaves the double-click distance with the button held, so that the
// second press of a double-click still reaches the frame.
MRESULT MinimizedButtonDown(HWND hwnd) {
  if (FrameData *data = FrameDataOf(hwnd)) {
    data->pressed = true;
    WinQueryMsgPos(WinQueryAnchorBlock(hwnd), &data->pressedAt);
    WinSetCapture(HWND_DESKTOP, hwnd);
  }
  return MRFROMLONG(TRUE);
}

MRESULT MinimizedMouseMove(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  FrameData *data = FrameDataOf(hwnd);
  if (!data || !data->pressed) return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
  POINTL now{0, 0};
  WinQueryMsgPos(WinQueryAnchorBlock(hwnd), &now);
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
  if (std::abs(now.x - data->pressedAt.x) <= cx && std::abs(now.y - data->pressedAt.y) <= cy) return MRFROMLONG(TRUE);
  data->pressed = false;
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  const POINTL from = data->pressedAt;
  TrackFrameFrom(hwnd, TF_MOVE, from);
  return MRFROMLONG(TRUE);
}

MRESULT MinimizedButtonUp(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  FrameData *data = FrameDataOf(hwnd);
  if (!data || !data->pressed) return WinDefWindowProc(hwnd, WM_BUTTON1UP, mp1, mp2);
  data->pressed = false;
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  return MRFROMLONG(TRUE);
}

MRESULT FrameButtonDown(HWND hwnd, MPARAM mp1) {
  if (IsMinimized(hwnd)) return MinimizedButtonDown(hwnd);
  SWP frame{};
  WinQueryWindowPos(hwnd, &frame);
  POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  if (ULONG edges = FrameBorderHit(StyleOf(hwnd), frame.cx, frame.cy, pt)) {
    WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG(edges), MPVOID);
  }
  return MRFROMLONG(TRUE);
}

// Messages a frame hands to its client when it has one.
MRESULT ToClientOrDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (HWND client = Control(hwnd, FID_CLIENT)) return WinSendMsg(client, msg, mp1, mp2);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT SetParams(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  MRESULT result = WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
  const auto *params = static_cast<const WNDPARAMS *>(PVOIDFROMMP(mp1));
  if (result && params && (params->fsStatus & WPM_TEXT)) {
    if (HWND titlebar = Control(hwnd, FID_TITLEBAR)) WinSetWindowText(titlebar, params->pszText);
  }
  return result;
}

MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Held for the call; the handlers look the record up themselves, as the
  // frame controls do.
  Record::Use use(hwnd);
  switch (msg) {
    case WM_CREATE:
      return FrameCreate(hwnd, static_cast<const FRAMECDATA *>(PVOIDFROMMP(mp1)),
                         static_cast<const CREATESTRUCT *>(PVOIDFROMMP(mp2)));
    case WM_DESTROY: FrameDestroy(hwnd); return nullptr;
    case WM_SIZE:
    case WM_UPDATEFRAME: UpdateLayout(hwnd); return nullptr;
    case WM_FORMATFRAME:
      return MRFROMLONG(FormatFrame(hwnd, static_cast<PSWP>(PVOIDFROMMP(mp1)), static_cast<PRECTL>(PVOIDFROMMP(mp2))));
    case WM_QUERYFRAMECTLCOUNT: {
      ULONG count = 0;
      for (USHORT id : kFrameControls) count += Control(hwnd, id) ? 1 : 0;
      return MRFROMLONG(count);
    }
    case WM_PAINT: FramePaint(hwnd); return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    case WM_ACTIVATE:
      FrameActivate(hwnd, LONGFROMMP(mp1) != 0);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
      if (LONGFROMMP(mp2)) FocusClient(hwnd);
      return nullptr;
    case WM_ADJUSTWINDOWPOS:
      if (auto *swp = static_cast<PSWP>(PVOIDFROMMP(mp1))) AdjustMinMax(hwnd, *swp);
      return nullptr;
    case WM_SETWINDOWPARAMS: return SetParams(hwnd, mp1, mp2);
    case WM_SYSCOMMAND: return FrameSysCommand(hwnd, SHORT1FROMMP(mp1));
    case WM_INITMENU:
      UpdateSystemMenu(hwnd, HWNDFROMMP(mp2));
      return ToClientOrDefault(hwnd, msg, mp1, mp2);
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_HELP:
    case WM_CONTROL:
    case WM_MENUSELECT:
    case WM_MENUEND: return ToClientOrDefault(hwnd, msg, mp1, mp2);
    case WM_CHAR: return FrameChar(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return FrameButtonDown(hwnd, mp1);
    case WM_MOUSEMOVE:
      if (IsMinimized(hwnd)) return MinimizedMouseMove(hwnd, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      if (IsMinimized(hwnd)) return MinimizedButtonUp(hwnd, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DBLCLK:
      if (IsMinimized(hwnd)) {
        WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      }
      return MRFROMLONG(TRUE);
    case WM_BUTTON2CLICK:
      // The system menu of a minimised frame opens where its icon is.
      if (IsMinimized(hwnd)) WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_TRACKFRAME: return MRFROMLONG(TrackFrame(hwnd, LONGFROMMP(mp1)));
    case WM_QUERYTRACKINFO: {
      auto *info = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
      if (!info) return MRFROMLONG(FALSE);
      DefaultTrackInfo(hwnd, LONGFROMMP(mp1), *info);
      return MRFROMLONG(TRUE);
    }
    case WM_SETICON:
      if (FrameData *data = FrameDataOf(hwnd)) {
        if (data->ownIcon) WinDestroyPointer(data->icon);
        data->icon = LONGFROMMP(mp1);
        data->ownIcon = false;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
      }
      return MRFROMLONG(FALSE);
    case WM_QUERYICON: {
      const FrameData *data = FrameDataOf(hwnd);
      return MRFROMLONG(data ? data->icon : NULLHANDLE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

FrameData *FrameDataOf(HWND frame) {
  const Window *w = FindRealWindow(frame);
  if (!w || !w->windowClass || w->windowClass->name != WC_FRAME) return nullptr;
  return Record::Of(frame);
}

void RegisterFrameClass() { WinRegisterClass(NULLHANDLE, WC_FRAME, FrameWndProc, CS_FRAME, kFrameWindowBytes); }

}  // namespace pm
