#include "core/window_tree.h"

#include "core/access_hook.h"
#include "core/dispatch.h"
#include "core/focus.h"
#include "core/geometry.h"
#include "core/paint.h"
#include "core/thread_state.h"
#include "core/window_table.h"

#include <pm/win.h>

#include <algorithm>
#include <mutex>

namespace pm {

namespace {

std::mutex &ChildListMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::vector<HWND> ChildrenOf(const Window &parent) {
  std::lock_guard lock(ChildListMutex());
  return parent.children;
}

void LinkChild(Window &parent, HWND child, HWND insertBehind) {
  std::lock_guard lock(ChildListMutex());
  auto &list = parent.children;
  if (insertBehind == HWND_BOTTOM) {
    list.push_back(child);
    return;
  }
  auto it = std::find(list.begin(), list.end(), insertBehind);
  if (insertBehind == HWND_TOP || it == list.end()) {
    list.insert(list.begin(), child);
  } else {
    list.insert(it + 1, child);
  }
}

void UnlinkChild(Window &parent, HWND child) {
  std::lock_guard lock(ChildListMutex());
  std::erase(parent.children, child);
}

namespace {

void SendDestroy(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window || window->destroying) return;
  // Set before the call, so that a procedure asking DestroyWindowTree for the same window again
  // gets true at once instead of starting a second round.
  window->destroying = true;
  CallWindowProc(hwnd, WM_DESTROY, MPVOID, MPVOID);
  // The procedure may have destroyed children itself: take the list afresh.
  window = FindRealWindow(hwnd);
  if (!window) return;
  std::vector<HWND> children = ChildrenOf(*window);
  for (HWND child : children) SendDestroy(child);
}

void FreeTree(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window) return;
  std::vector<HWND> children = ChildrenOf(*window);
  // Children go first because each unlinks itself from its parent, whose record must still be in
  // the table.
  for (HWND child : children) FreeTree(child);
  if (Window *parent = FindWindow(window->parent)) UnlinkChild(*parent, hwnd);
  window->queue->DropIf([hwnd](const QMSG &m) { return m.hwnd == hwnd; });
  CurrentThread().timers.StopAllOf(hwnd);
  ForgetWindow(hwnd);
  DetachPresSpaces(*window);
  // The record leaves the table last, since the steps above still use it, and is freed when this
  // local ends.
  std::unique_ptr<Window> record = RemoveWindow(hwnd);
}

}  // namespace

bool DestroyWindowTree(HWND hwnd) {
  Window *window = FindRealWindow(hwnd);
  if (!window || window->queue->Owner() != std::this_thread::get_id()) return false;
  if (window->destroying) return true;
  // The focus and the activation leave the window before it hears of its end.
  LoseFocusFrom(*window);
  if (window->parent == HWND_DESKTOP) HandOnActivation(hwnd);
  window = FindRealWindow(hwnd);
  if (!window || window->destroying) return true;
  // Hidden before it hears of its end: what it covered is drawn again, no
  // longer clipped by the window that goes.
  if (IsShown(*window)) {
    window->style &= ~WS_VISIBLE;
    InvalidateUnder(*window, RectInParent(*window));
  }
  NotifyAccess(hwnd, AccessChange::Destroyed);
  SendDestroy(hwnd);
  FreeTree(hwnd);
  return true;
}

void DestroyWindowsOfQueue(MessageQueue &queue) {
  for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
    std::vector<HWND> children = ChildrenOf(*FindWindow(root));
    for (HWND child : children) {
      // Destroying one window can take others in the copied list with it, so each handle is looked
      // up afresh.
      Window *window = FindRealWindow(child);
      if (window && window->queue.get() == &queue) DestroyWindowTree(child);
    }
  }
}

}  // namespace pm
