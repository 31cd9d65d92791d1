// WinCreateWindow and WinDestroyWindow.
#include "core/access_hook.h"
#include "core/dispatch.h"
#include "core/display_link.h"
#include "core/geometry.h"
#include "core/paint.h"
#include "core/pres_params.h"
#include "core/thread_state.h"
#include "core/window_table.h"
#include "core/window_tree.h"

#include <pm/win.h>

namespace pm {

namespace {

// Class styles that every window of the class gets as window styles.
constexpr ULONG kClassStylesCopied = CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT;

bool IsRoot(HWND hwnd) { return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT; }

}  // namespace

}  // namespace pm

using namespace pm;

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams) {
  ThreadState &state = CurrentThread();
  if (!state.queue) return NULLHANDLE;
  const WindowClass *windowClass = FindClass(pszClass);
  if (!windowClass) return NULLHANDLE;
  Window *parent = FindWindow(hwndParent);
  if (!parent || parent->destroying) return NULLHANDLE;
  if (!IsRoot(hwndParent) && parent->queue != state.queue) return NULLHANDLE;
  if (hwndOwner == HWND_DESKTOP || hwndOwner == HWND_OBJECT) hwndOwner = NULLHANDLE;
  if (hwndOwner != NULLHANDLE && !FindRealWindow(hwndOwner)) return NULLHANDLE;

  auto record = std::make_unique<Window>();
  record->windowClass = windowClass;
  record->proc = windowClass->proc;
  record->style = flStyle | (windowClass->style & kClassStylesCopied);
  if (hwndParent == HWND_OBJECT) record->style &= ~WS_VISIBLE;
  record->id = static_cast<USHORT>(id);
  record->parent = hwndParent;
  record->owner = hwndOwner;
  record->x = x;
  record->y = y;
  record->cx = cx;
  record->cy = cy;
  if (pszName) record->text = pszName;
  record->words.resize(windowClass->cbWindowData);
  record->hab = state.hab;
  record->queue = state.queue;
  TakeCreationPresParams(*record, pPresParams);
  if (hwndParent == HWND_DESKTOP) {
    AttachDisplay(state);
    SizeTopLevelSurface(*record);
  }
  HWND hwnd = AddWindow(std::move(record));
  if (hwnd == NULLHANDLE) return NULLHANDLE;
  LinkChild(*parent, hwnd, hwndInsertBehind);

  CREATESTRUCT create{pPresParams, pCtlData, id, hwndInsertBehind, hwndOwner, cy, cx, y, x,
                      flStyle, pszName, pszClass, hwndParent};
  if (CallWindowProc(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&create)) != nullptr) {
    DestroyWindowTree(hwnd);
    return NULLHANDLE;
  }
  if (!FindRealWindow(hwnd)) return NULLHANDLE;  // destroyed itself while being created
  if (cx != 0 || cy != 0) {
    CallWindowProc(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
  }
  if (Window *w = FindRealWindow(hwnd); w && IsShown(*w)) InvalidateArea(*w, Region(RectOfWindow(*w)), true);
  if (!FindRealWindow(hwnd)) return NULLHANDLE;
  NotifyAccess(hwnd, AccessChange::Created);
  return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) { return DestroyWindowTree(hwnd) ? TRUE : FALSE; }

BOOL WinIsWindow(HAB, HWND hwnd) { return IsLiveWindow(hwnd) ? TRUE : FALSE; }
