// Running an open pull-down menu: it holds the pointer and reads the
// thread's mouse and keyboard input itself until an item is chosen or the
// menu is dismissed; everything else is dispatched as usual meanwhile.
#include "base/region.h"
#include "controls/frame_internal.h"
#include "controls/menu_internal.h"

#include <pm/win.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace pm {

namespace {

// The item under a desktop point, or -1.
int ItemAt(HWND menu, const MenuData &data, POINTL desktop) {
  SWP swp{};
  if (!WinQueryWindowPos(menu, &swp)) return -1;
  const LONG x = desktop.x - swp.x, y = desktop.y - swp.y;
  if (x < 0 || y < 0 || x >= swp.cx || y >= swp.cy) return -1;
  std::vector<RECTL> rects = PulldownLayout(menu, data, nullptr);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const RECTL &r = rects[i];
    if (RectContains(r, x, y)) return static_cast<int>(i);
  }
  return -1;
}

bool Inside(HWND menu, POINTL desktop) {
  SWP swp{};
  if (!WinQueryWindowPos(menu, &swp)) return false;
  return desktop.x >= swp.x && desktop.y >= swp.y && desktop.x < swp.x + swp.cx && desktop.y < swp.y + swp.cy;
}

// The next choosable item from index in direction step, wrapping; -1 when none.
int NextSelectable(const MenuData &data, int index, int step) {
  const int count = static_cast<int>(data.items.size());
  for (int n = 1; n <= count; ++n) {
    int i = ((index < 0 && step < 0 ? count : index) + step * n) % count;
    if (i < 0) i += count;
    if (index < 0 && step > 0) i = (n - 1) % count;
    if (IsSelectable(data.items[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

// The choosable item whose "~" mnemonic is the character, or -1.
int MnemonicItem(const MenuData &data, unsigned char key) {
  for (std::size_t i = 0; i < data.items.size(); ++i) {
    const std::string &text = data.items[i].text;
    std::size_t tilde = text.find('~');
    if (tilde == std::string::npos || tilde + 1 >= text.size()) continue;
    if (std::tolower(static_cast<unsigned char>(text[tilde + 1])) != std::tolower(key)) continue;
    if (IsSelectable(data.items[i])) return static_cast<int>(i);
  }
  return -1;
}

bool IsMouseMessage(ULONG msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) || msg == WM_BUTTON1CLICK || msg == WM_BUTTON2CLICK ||
         msg == WM_BUTTON3CLICK;
}

}  // namespace

void RunPulldown(HWND menu, HWND owner, USHORT idItem, POINTL anchor, bool byKeyboard) {
  if (!MenuDataOf(menu)) return;
  const HAB hab = WinQueryAnchorBlock(menu);
  // The owner may add, change or remove items now; the menu is measured after.
  WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(idItem), MPFROMHWND(menu));
  MenuData *data = MenuDataOf(menu);
  if (!data) return;
  SIZEL size{};
  PulldownLayout(menu, *data, &size);
  const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG x = std::clamp<LONG>(anchor.x, 0, std::max<LONG>(0, screenCx - size.cx));
  LONG y = anchor.y - size.cy;
  if (y < 0) y = 0;
  data->selected = byKeyboard ? NextSelectable(*data, -1, 1) : -1;
  data->endRequested = false;
  WinSetWindowPos(menu, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  WinSetCapture(HWND_DESKTOP, menu);

  int chosen = -1;
  bool byMouse = false;
  std::optional<QMSG> replay;
  QMSG qmsg;
  for (;;) {
    if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
      WinPostMsg(NULLHANDLE, WM_QUIT, qmsg.mp1, qmsg.mp2);
      break;
    }
    data = MenuDataOf(menu);
    if (!data) return;  // destroyed meanwhile
    if (WinQueryCapture(HWND_DESKTOP) != menu) break;
    if (IsMouseMessage(qmsg.msg)) {
      const int at = ItemAt(menu, *data, qmsg.ptl);
      const bool selectable = at >= 0 && IsSelectable(data->items[static_cast<std::size_t>(at)]);
      if (qmsg.msg == WM_MOUSEMOVE) {
        if (Inside(menu, qmsg.ptl)) SelectMenuItem(menu, selectable ? at : -1);
      } else if (qmsg.msg == WM_BUTTON1DOWN || qmsg.msg == WM_BUTTON2DOWN || qmsg.msg == WM_BUTTON3DOWN ||
                 qmsg.msg == WM_BUTTON1DBLCLK || qmsg.msg == WM_BUTTON2DBLCLK || qmsg.msg == WM_BUTTON3DBLCLK) {
        // A press outside dismisses the menu. A double-click there still
        // reaches its window afterwards: on the system menu button it closes
        // the frame.
        if (!Inside(menu, qmsg.ptl)) {
          if (qmsg.msg == WM_BUTTON1DBLCLK) replay = qmsg;
          break;
        }
        SelectMenuItem(menu, selectable ? at : -1);
      } else if (qmsg.msg == WM_BUTTON1UP || qmsg.msg == WM_BUTTON2UP) {
        if (selectable) {
          chosen = at;
          byMouse = true;
          break;
        }
      }
      continue;
    }
    if (qmsg.msg == kMenuChooseItem && qmsg.hwnd == menu) {
      const auto item = static_cast<int>(LONGFROMMP(qmsg.mp1));
      if (item >= 0 && item < static_cast<int>(data->items.size()) &&
          IsSelectable(data->items[static_cast<std::size_t>(item)])) {
        chosen = item;
        break;
      }
      continue;
    }
    if (qmsg.msg == WM_CHAR) {
      const USHORT fs = SHORT1FROMMP(qmsg.mp1);
      if (fs & KC_KEYUP) continue;
      const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(qmsg.mp2) : 0;
      if (vk == VK_ESC || vk == VK_F10 || vk == VK_ALT) break;
      if (vk == VK_DOWN || vk == VK_UP) {
        SelectMenuItem(menu, NextSelectable(*data, data->selected, vk == VK_DOWN ? 1 : -1));
        continue;
      }
      if (vk == VK_ENTER || vk == VK_NEWLINE) {
        if (data->selected >= 0) {
          chosen = data->selected;
          break;
        }
        continue;
      }
      if ((fs & KC_CHAR) && vk == 0) {
        const int item = MnemonicItem(*data, static_cast<unsigned char>(SHORT1FROMMP(qmsg.mp2) & 0xFF));
        if (item >= 0) {
          chosen = item;
          break;
        }
      }
      continue;
    }
    WinDispatchMsg(hab, &qmsg);
    data = MenuDataOf(menu);
    if (!data) return;
    if (data->endRequested) break;
  }

  if (WinQueryCapture(HWND_DESKTOP) == menu) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  data = MenuDataOf(menu);
  if (!data) return;
  MENUITEM picked{};
  if (chosen >= 0 && chosen < static_cast<int>(data->items.size())) picked = data->items[static_cast<std::size_t>(chosen)].item;
  data->selected = -1;
  WinShowWindow(menu, FALSE);
  WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(idItem), MPFROMHWND(menu));
  // The double-click went to the menu, which held the pointer; it belongs to the window under it.
  if (replay) {
    POINTL at = replay->ptl;
    if (HWND under = WinWindowFromPoint(HWND_DESKTOP, &at, TRUE); under != NULLHANDLE) {
      WinMapWindowPoints(HWND_DESKTOP, under, &at, 1);
      WinPostMsg(under, replay->msg, MPFROM2SHORT(SHORT(at.x), SHORT(at.y)), replay->mp2);
    }
  }
  if (chosen < 0) return;
  ULONG msg = WM_COMMAND;
  if (picked.afStyle & MIS_SYSCOMMAND) msg = WM_SYSCOMMAND;
  else if (picked.afStyle & MIS_HELP) msg = WM_HELP;
  WinPostMsg(owner, msg, MPFROMSHORT(picked.id), MPFROM2SHORT(CMDSRC_MENU, byMouse ? TRUE : FALSE));
}

}  // namespace pm
