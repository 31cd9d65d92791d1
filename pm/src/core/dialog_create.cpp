// Building dialogs: the template is decoded into plain records first, then
// the frame and its controls are made from them in dialog units.
#include "core/dialog.h"
#include "core/resources.h"
#include "core/window_table.h"

#include <pm/dialog.h>
#include <pm/win.h>

#include <cstring>
#include <vector>

namespace pm {

namespace {

// The PRESPARAMS record of WinCreateWindow for a template item.
std::vector<std::byte> PresParamsOf(const DialogItem &item) {
  std::vector<std::byte> bytes(sizeof(ULONG));
  for (const DialogPresParam &pp : item.presParams) {
    ULONG header[2] = {pp.id, static_cast<ULONG>(pp.value.size())};
    const auto *raw = reinterpret_cast<const std::byte *>(header);
    bytes.insert(bytes.end(), raw, raw + sizeof header);
    bytes.insert(bytes.end(), pp.value.begin(), pp.value.end());
  }
  ULONG cb = static_cast<ULONG>(bytes.size() - sizeof(ULONG));
  std::memcpy(bytes.data(), &cb, sizeof cb);
  return bytes;
}

struct PelBox {
  LONG x, y, cx, cy;
};

PelBox PelsOf(const DialogItem &item) {
  POINTL points[2] = {{item.x, item.y}, {item.cx, item.cy}};
  WinMapDlgPoints(HWND_DESKTOP, points, 2, TRUE);
  return PelBox{points[0].x, points[0].y, points[1].x, points[1].y};
}

bool CreateControls(HWND parent, HWND dialog, const std::vector<DialogItem> &items) {
  for (const DialogItem &item : items) {
    PelBox box = PelsOf(item);
    std::vector<std::byte> pp = PresParamsOf(item);
    HWND hwnd = WinCreateWindow(parent, item.className.c_str(), item.text.c_str(), item.style, box.x, box.y, box.cx,
                                box.cy, dialog, HWND_BOTTOM, item.id, nullptr,
                                item.presParams.empty() ? nullptr : pp.data());
    if (hwnd == NULLHANDLE) return false;
    if (!CreateControls(hwnd, dialog, item.children)) return false;
  }
  return true;
}

}  // namespace

bool CanTakeDialogFocus(HWND hwnd) {
  // Frame controls (title bar, system menu and the like) are not part of the tab order.
  ULONG id = WinQueryWindowUShort(hwnd, QWS_ID);
  if (id >= 0x8000 && id <= 0x80FF) return false;
  // The control's own visibility: the dialog itself may not be shown yet.
  if (!(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE) || !WinIsWindowEnabled(hwnd)) return false;
  ULONG code = LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID));
  return (code & DLGC_STATIC) == 0;
}

HWND FirstFocusControl(HWND hwndDlg) {
  HWND first = NULLHANDLE;
  for (HWND child = WinQueryWindow(hwndDlg, QW_TOP); child != NULLHANDLE; child = WinQueryWindow(child, QW_NEXT)) {
    if (!CanTakeDialogFocus(child)) continue;
    if (WinQueryWindowULong(child, QWL_STYLE) & WS_TABSTOP) return child;
    if (first == NULLHANDLE) first = child;
  }
  return first;
}

HWND ChildHoldingFocus(HWND hwndDlg) {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  while (focus != NULLHANDLE) {
    HWND parent = WinQueryWindow(focus, QW_PARENT);
    if (parent == hwndDlg) return focus;
    focus = parent;
  }
  return NULLHANDLE;
}

HWND CreateDialogFromTemplate(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DialogItem &frame,
                              ULONG id, PVOID pCreateParams) {
  if (!pfnDlgProc) return NULLHANDLE;
  PelBox box = PelsOf(frame);
  std::vector<std::byte> pp = PresParamsOf(frame);
  FRAMECDATA fcd{sizeof(FRAMECDATA), frame.frameFlags, 0, static_cast<USHORT>(id)};
  // The dialog is shown only when it is complete and initialised.
  HWND hwnd = WinCreateWindow(hwndParent, frame.className.c_str(), frame.text.c_str(), frame.style & ~WS_VISIBLE,
                              box.x, box.y, box.cx, box.cy, hwndOwner, HWND_TOP, id, &fcd,
                              frame.presParams.empty() ? nullptr : pp.data());
  if (hwnd == NULLHANDLE) return NULLHANDLE;
  AddDialogRecord(hwnd);
  WinSubclassWindow(hwnd, pfnDlgProc);
  if (!CreateControls(hwnd, hwnd, frame.children)) {
    WinDestroyWindow(hwnd);
    return NULLHANDLE;
  }
  MRESULT focusTaken = WinSendMsg(hwnd, WM_INITDLG, MPFROMHWND(FirstFocusControl(hwnd)), pCreateParams);
  if (!WinIsWindow(NULLHANDLE, hwnd)) return NULLHANDLE;
  if (frame.style & WS_VISIBLE) {
    WinShowWindow(hwnd, TRUE);
    // FALSE from WM_INITDLG leaves the focus to the dialog manager; the
    // procedure may have disabled the control it was offered.
    if (focusTaken == nullptr) {
      HWND focus = FirstFocusControl(hwnd);
      WinSetFocus(HWND_DESKTOP, focus != NULLHANDLE ? focus : hwnd);
    }
  }
  return hwnd;
}

}  // namespace pm

using namespace pm;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
  std::optional<DialogItem> frame = DecodeDialogTemplate(FindResource(hmod, ResourceType::Dialog, idDlg));
  if (!frame) return NULLHANDLE;
  return CreateDialogFromTemplate(hwndParent, hwndOwner, pfnDlgProc, *frame, idDlg, pCreateParams);
}
