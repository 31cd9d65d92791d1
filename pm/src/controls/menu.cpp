// The menu control: a list of items kept by the MM_* messages, drawn as a
// pull-down menu or, with MS_TITLEBUTTON, as the button that opens its one
// item's submenu (the system menu button of a frame).
#include "controls/control_paint.h"
#include "controls/frame_internal.h"
#include "controls/menu_internal.h"

#include "core/access_hook.h"
#include "core/window_table.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pm {

namespace {

constexpr LONG kMenuDataWord = 8;
constexpr ULONG kMenuBytes = 16;
// In border widths, which are pels at scale 1.
constexpr LONG kPad = 8;        // text inset from the menu's sides
constexpr LONG kTabGap = 16;    // between an item's text and its key text
constexpr LONG kSeparatorCy = 6;
constexpr LONG kItemSpace = 4;  // above and below an item's text together
constexpr LONG kMinCx = 40;

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// Text as drawn: without the mnemonic marker.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '~') out.push_back(c);
  }
  return out;
}

// Measures the text without its markers, since they take no room on the screen. Empty text and a
// failed query both count as width 0.
LONG TextWidth(HPS hps, std::string_view text) {
  std::string shown = Shown(text);
  if (shown.empty()) return 0;
  POINTL box[TXTBOX_COUNT];
  if (!GpiQueryTextBox(hps, static_cast<LONG>(shown.size()), shown.data(), TXTBOX_COUNT, box)) return 0;
  return box[TXTBOX_CONCAT].x;
}

// Where an item lives: its menu and index there; submenus searched on request.
struct Found {
  HWND menu = NULLHANDLE;
  int index = -1;
};

// Looks through the menu's own items first and only then, depth first, through the submenus. An id
// used twice is therefore found at this level before a deeper one, and within one menu the lowest
// index wins.
Found FindItem(HWND menu, USHORT id, bool includeSubmenus, int depth = 0) {
  MenuData *data = MenuDataOf(menu);
  // Submenu handles come from the callers, so menus could refer to each other in a circle. The
  // depth limit ends such a search.
  if (!data || depth > 16) return {};
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    if (data->items[i].item.id == id) return Found{menu, static_cast<int>(i)};
  }
  if (!includeSubmenus) return {};
  for (const MenuEntry &entry : data->items) {
    if (entry.item.hwndSubMenu == NULLHANDLE) continue;
    Found found = FindItem(entry.item.hwndSubMenu, id, true, depth + 1);
    if (found.menu) return found;
  }
  return {};
}

// The pointer leads into the items vector, so it holds only until an item is inserted or erased. A
// Found that found nothing has index -1 and gives nullptr.
MenuEntry *EntryOf(const Found &found) {
  MenuData *data = MenuDataOf(found.menu);
  if (!data || found.index < 0 || found.index >= static_cast<int>(data->items.size())) return nullptr;
  return &data->items[static_cast<std::size_t>(found.index)];
}

// A shown pull-down keeps the size its items need.
void Relayout(HWND menu) {
  MenuData *data = MenuDataOf(menu);
  if (!data) return;
  // A title button's size does not depend on its items, and a hidden pull-down is measured by
  // RunPulldown before it is shown. Only a visible pull-down must be resized here.
  if (!(StyleOf(menu) & MS_TITLEBUTTON) && WinIsWindowVisible(menu)) {
    SIZEL size{};
    PulldownLayout(menu, *data, &size);
    WinSetWindowPos(menu, NULLHANDLE, 0, 0, size.cx, size.cy, SWP_SIZE);
  }
  WinInvalidateRect(menu, nullptr, FALSE);
}

MRESULT MenuInsertItem(HWND hwnd, MenuData &data, const MENUITEM *item, PCSZ text) {
  if (!item) return MRFROMLONG(static_cast<ULONG>(MIT_ERROR));
  const int count = static_cast<int>(data.items.size());
  int position = item->iPosition;
  if (position == MIT_END || position > count) position = count;
  if (position < 0) return MRFROMLONG(static_cast<ULONG>(MIT_ERROR));
  MenuEntry entry;
  entry.item = *item;
  entry.item.iPosition = static_cast<SHORT>(position);
  if ((item->afStyle & MIS_TEXT) && text) entry.text = text;
  data.items.insert(data.items.begin() + position, std::move(entry));
  if (data.selected >= position) ++data.selected;
  NotifyAccess(hwnd, AccessChange::Parts, position);
  Relayout(hwnd);
  return MRFROMLONG(static_cast<ULONG>(position));
}

MRESULT MenuDeleteItem(HWND hwnd, USHORT id, bool includeSubmenus, bool destroySubmenu) {
  Found found = FindItem(hwnd, id, includeSubmenus);
  MenuData *owner = MenuDataOf(found.menu);
  if (!owner || found.index < 0) {
    MenuData *data = MenuDataOf(hwnd);
    return MRFROMLONG(data ? data->items.size() : 0);
  }
  HWND submenu = owner->items[static_cast<std::size_t>(found.index)].item.hwndSubMenu;
  owner->items.erase(owner->items.begin() + found.index);
  NotifyAccess(found.menu, AccessChange::Parts, found.index);
  if (owner->selected == found.index) owner->selected = -1;
  else if (owner->selected > found.index) --owner->selected;
  Relayout(found.menu);
  if (destroySubmenu && submenu) WinDestroyWindow(submenu);
  MenuData *data = MenuDataOf(hwnd);
  return MRFROMLONG(data ? data->items.size() : 0);
}

MRESULT MenuQueryItem(HWND hwnd, USHORT id, bool includeSubmenus, MENUITEM *out) {
  Found found = FindItem(hwnd, id, includeSubmenus);
  const MenuEntry *entry = EntryOf(found);
  if (!entry || !out) return MRFROMLONG(FALSE);
  *out = entry->item;
  out->iPosition = static_cast<SHORT>(found.index);
  return MRFROMLONG(TRUE);
}

MRESULT MenuSetItemAttr(HWND hwnd, USHORT id, bool includeSubmenus, USHORT mask, USHORT value) {
  Found found = FindItem(hwnd, id, includeSubmenus);
  MenuEntry *entry = EntryOf(found);
  if (!entry) return MRFROMLONG(FALSE);
  entry->item.afAttribute = static_cast<USHORT>((entry->item.afAttribute & ~mask) | (value & mask));
  NotifyAccess(found.menu, AccessChange::States, found.index);
  WinInvalidateRect(found.menu, nullptr, FALSE);
  return MRFROMLONG(TRUE);
}

MRESULT MenuQueryItemText(HWND hwnd, USHORT id, USHORT cchMax, char *buffer) {
  const MenuEntry *entry = EntryOf(FindItem(hwnd, id, true));
  if (!entry) {
    if (buffer && cchMax > 0) buffer[0] = '\0';
    return MRFROMLONG(0);
  }
  if (!buffer || cchMax == 0) return MRFROMLONG(0);
  // Leaves room for the closing null: a buffer of 5 takes at most 4 characters. The check for
  // cchMax 0 must come first, or the subtraction would wrap to a huge number.
  std::size_t n = std::min<std::size_t>(entry->text.size(), cchMax - 1u);
  std::memcpy(buffer, entry->text.data(), n);
  buffer[n] = '\0';
  return MRFROMLONG(n);
}

// The pull-down: a framed list of items, the highlighted one inverted,
// disabled ones greyed, separators as an etched line.
void PaintPulldown(HWND hwnd, HPS hps, const MenuData &data) {
  SIZEL size{};
  std::vector<RECTL> rects = PulldownLayout(hwnd, data, &size);
  RECTL all{};
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, SYSCLR_MENU);
  const LONG u = BorderWidth(), pad = kPad * u;
  for (std::size_t i = 0; i < data.items.size() && i < rects.size(); ++i) {
    const MenuEntry &entry = data.items[i];
    RECTL r = rects[i];
    if (entry.item.afStyle & MIS_SEPARATOR) {
      const LONG mid = (r.yBottom + r.yTop) / 2;
      RECTL dark{r.xLeft + 2 * u, mid, r.xRight - 2 * u, mid + u};
      RECTL light{r.xLeft + 2 * u, mid - u, r.xRight - 2 * u, mid};
      WinFillRect(hps, &dark, SYSCLR_BUTTONDARK);
      WinFillRect(hps, &light, SYSCLR_BUTTONLIGHT);
      continue;
    }
    const bool hilited = static_cast<int>(i) == data.selected;
    LONG back = SYSCLR_MENU;
    LONG fore = SYSCLR_MENUTEXT;
    if (hilited) {
      back = SYSCLR_MENUHILITEBGND;
      fore = SYSCLR_MENUHILITE;
      WinFillRect(hps, &r, back);
    }
    if (entry.item.afAttribute & MIA_DISABLED) fore = SYSCLR_MENUDISABLEDTEXT;
    std::string text = entry.text;
    std::string keys;
    if (std::size_t tab = text.find('\t'); tab != std::string::npos) {
      keys = text.substr(tab + 1);
      text.resize(tab);
    }
    RECTL box{r.xLeft + pad, r.yBottom, r.xRight - pad, r.yTop};
    WinDrawText(hps, -1, text.data(), &box, fore, back, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
    if (!keys.empty()) {
      box = RECTL{r.xLeft + pad, r.yBottom, r.xRight - pad, r.yTop};
      WinDrawText(hps, -1, keys.data(), &box, fore, back, DT_RIGHT | DT_VCENTER);
    }
  }
  // The frame around it.
  RECTL outline[4] = {{0, 0, size.cx, u}, {0, size.cy - u, size.cx, size.cy}, {0, 0, u, size.cy},
                      {size.cx - u, 0, size.cx, size.cy}};
  for (RECTL &line : outline) WinFillRect(hps, &line, SYSCLR_WINDOWFRAME);
}

// The title button: raised, with the bar that marks a system menu.
void PaintTitleButton(HWND hwnd, HPS hps) {
  RECTL all{};
  WinQueryWindowRect(hwnd, &all);
  const LONG cx = all.xRight, cy = all.yTop, u = BorderWidth();
  WinFillRect(hps, &all, SYSCLR_BUTTONMIDDLE);
  RECTL top{0, cy - u, cx, cy}, left{0, 0, u, cy}, bottom{0, 0, cx, u}, right{cx - u, 0, cx, cy};
  WinFillRect(hps, &top, SYSCLR_BUTTONLIGHT);
  WinFillRect(hps, &left, SYSCLR_BUTTONLIGHT);
  WinFillRect(hps, &bottom, SYSCLR_BUTTONDARK);
  WinFillRect(hps, &right, SYSCLR_BUTTONDARK);
  RECTL bar{cx / 4, cy / 2 - u, cx - cx / 4, cy / 2 + 2 * u};
  WinFillRect(hps, &bar, SYSCLR_WINDOWTEXT);
}

// The begin and end calls run even without a record: they validate the window's update region, and
// without them WM_PAINT would keep coming back.
void MenuPaint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  if (const MenuData *data = MenuDataOf(hwnd)) {
    if (StyleOf(hwnd) & MS_TITLEBUTTON) {
      PaintTitleButton(hwnd, hps);
    } else {
      PaintPulldown(hwnd, hps, *data);
    }
  }
  WinEndPaint(hps);
}

// The title button opens its first item's submenu below itself.
void OpenTitleButton(HWND hwnd, bool byKeyboard) {
  MenuData *data = MenuDataOf(hwnd);
  if (!data || data->items.empty()) return;
  const MENUITEM item = data->items.front().item;
  if (!item.hwndSubMenu || (item.afAttribute & MIA_DISABLED)) return;
  // The origin is the button's lower left corner. RunPulldown takes it as the menu's upper left
  // corner and shifts the menu where it would leave the screen.
  POINTL anchor{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &anchor, 1);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  // Returns only once the menu has closed. Messages are dispatched meanwhile, so data may be stale
  // afterwards and must not be used.
  RunPulldown(item.hwndSubMenu, owner, item.id, anchor, byKeyboard);
}

// Takes the record back from the window word and clears the word before destroying the submenus.
// Messages arriving meanwhile then find no record and go to the default procedure. Submenus still
// attached die with the menu; MM_REMOVEITEM detaches one beforehand.
void MenuDestroy(HWND hwnd) {
  std::unique_ptr<MenuData> data(MenuDataOf(hwnd));
  WinSetWindowPtr(hwnd, kMenuDataWord, nullptr);
  if (!data) return;
  for (const MenuEntry &entry : data->items) {
    if (entry.item.hwndSubMenu) WinDestroyWindow(entry.item.hwndSubMenu);
  }
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    WinSetWindowPtr(hwnd, kMenuDataWord, std::make_unique<MenuData>().release());
    return MRFROMLONG(FALSE);
  }
  MenuData *data = MenuDataOf(hwnd);
  if (!data) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const USHORT id = SHORT1FROMMP(mp1);
  const bool withSubmenus = SHORT2FROMMP(mp1) != 0;
  switch (msg) {
    case WM_DESTROY: MenuDestroy(hwnd); return nullptr;
    case WM_PAINT: MenuPaint(hwnd); return nullptr;
    case MM_INSERTITEM:
      return MenuInsertItem(hwnd, *data, static_cast<const MENUITEM *>(PVOIDFROMMP(mp1)),
                            static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case MM_DELETEITEM: return MenuDeleteItem(hwnd, id, withSubmenus, true);
    case MM_REMOVEITEM: return MenuDeleteItem(hwnd, id, withSubmenus, false);
    case MM_QUERYITEM: return MenuQueryItem(hwnd, id, withSubmenus, static_cast<MENUITEM *>(PVOIDFROMMP(mp2)));
    case MM_SETITEM: {
      // The item named by the record's id takes its style, attributes,
      // submenu and handle; its text and position stay.
      const auto *item = static_cast<const MENUITEM *>(PVOIDFROMMP(mp2));
      if (!item) return MRFROMLONG(FALSE);
      Found found = FindItem(hwnd, item->id, withSubmenus);
      MenuEntry *entry = EntryOf(found);
      if (!entry) return MRFROMLONG(FALSE);
      const SHORT position = entry->item.iPosition;
      entry->item = *item;
      entry->item.iPosition = position;
      Relayout(found.menu);
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT: return MRFROMLONG(data->items.size());
    case MM_ITEMIDFROMPOSITION: {
      const SHORT position = static_cast<SHORT>(SHORT1FROMMP(mp1));
      if (position < 0 || position >= static_cast<int>(data->items.size())) {
        return MRFROMLONG(static_cast<ULONG>(MIT_ERROR));
      }
      return MRFROMLONG(data->items[static_cast<std::size_t>(position)].item.id);
    }
    case MM_ITEMPOSITIONFROMID: {
      Found found = FindItem(hwnd, id, withSubmenus);
      return MRFROMLONG(found.menu ? static_cast<ULONG>(found.index) : static_cast<ULONG>(MIT_NONE));
    }
    case MM_QUERYITEMATTR: {
      const MenuEntry *entry = EntryOf(FindItem(hwnd, id, withSubmenus));
      return MRFROMLONG(entry ? (entry->item.afAttribute & SHORT1FROMMP(mp2)) : 0);
    }
    case MM_SETITEMATTR:
      return MenuSetItemAttr(hwnd, id, withSubmenus, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    case MM_ISITEMVALID: {
      const MenuEntry *entry = EntryOf(FindItem(hwnd, id, withSubmenus));
      return MRFROMLONG(entry && IsSelectable(*entry) ? TRUE : FALSE);
    }
    case MM_QUERYITEMTEXT:
      return MenuQueryItemText(hwnd, id, SHORT2FROMMP(mp1), static_cast<char *>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMTEXTLENGTH: {
      const MenuEntry *entry = EntryOf(FindItem(hwnd, id, true));
      return MRFROMLONG(entry ? entry->text.size() : 0);
    }
    case MM_SETITEMTEXT: {
      MenuEntry *entry = EntryOf(FindItem(hwnd, id, true));
      if (!entry) return MRFROMLONG(FALSE);
      PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      entry->text = text ? text : "";
      NotifyAccess(hwnd, AccessChange::Renamed);
      Relayout(hwnd);
      return MRFROMLONG(TRUE);
    }
    case MM_ENDMENUMODE:
      data->endRequested = true;
      return MRFROMLONG(TRUE);
    case MM_STARTMENUMODE:
      if (StyleOf(hwnd) & MS_TITLEBUTTON) OpenTitleButton(hwnd, true);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1DOWN:
      if (StyleOf(hwnd) & MS_TITLEBUTTON) OpenTitleButton(hwnd, false);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
      // A double-click on the system menu button closes the frame.
      if (StyleOf(hwnd) & MS_TITLEBUTTON) {
        WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                   MPFROM2SHORT(CMDSRC_MENU, TRUE));
      }
      return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

MenuData *MenuDataOf(HWND menu) {
  const Window *w = FindRealWindow(menu);
  // In a window of another class the same bytes would hold something else, so the class is checked
  // before they are read as a MenuData pointer.
  if (!w || !w->windowClass || w->windowClass->name != WC_MENU) return nullptr;
  return static_cast<MenuData *>(WinQueryWindowPtr(menu, kMenuDataWord));
}

bool IsSelectable(const MenuEntry &entry) {
  if (entry.item.afStyle & (MIS_SEPARATOR | MIS_STATIC)) return false;
  return !(entry.item.afAttribute & MIA_DISABLED);
}

std::vector<RECTL> PulldownLayout(HWND menu, const MenuData &data, SIZEL *size) {
  HPS hps = WinGetPS(menu);
  FONTMETRICS metrics{};
  LONG line = 16;
  if (GpiQueryFontMetrics(hps, sizeof metrics, &metrics) && metrics.lMaxBaselineExt > 0) {
    line = metrics.lMaxBaselineExt;
  }
  const LONG u = BorderWidth();
  const LONG itemCy = line + kItemSpace * u, separatorCy = kSeparatorCy * u;
  LONG width = 0;
  LONG height = 2 * u;  // the frame's top and bottom lines
  for (const MenuEntry &entry : data.items) {
    if (entry.item.afStyle & MIS_SEPARATOR) {
      height += separatorCy;
      continue;
    }
    height += itemCy;
    std::string_view text = entry.text;
    LONG w = 0;
    if (std::size_t tab = text.find('\t'); tab != std::string_view::npos) {
      w = TextWidth(hps, text.substr(0, tab)) + kTabGap * u + TextWidth(hps, text.substr(tab + 1));
    } else {
      w = TextWidth(hps, text);
    }
    width = std::max(width, w);
  }
  WinReleasePS(hps);
  const LONG cx = std::max<LONG>(width + 2 * (kPad + 1) * u, kMinCx * u);
  std::vector<RECTL> rects;
  rects.reserve(data.items.size());
  LONG top = height - u;
  for (const MenuEntry &entry : data.items) {
    const LONG cy = (entry.item.afStyle & MIS_SEPARATOR) ? separatorCy : itemCy;
    rects.push_back(RECTL{u, top - cy, cx - u, top});
    top -= cy;
  }
  if (size) *size = SIZEL{cx, height};
  return rects;
}

void SelectMenuItem(HWND menu, int index) {
  MenuData *data = MenuDataOf(menu);
  if (!data || data->selected == index) return;
  data->selected = index;
  WinInvalidateRect(menu, nullptr, FALSE);
  NotifyAccess(menu, AccessChange::Focused, index);
}

void RegisterMenuClass() { WinRegisterClass(NULLHANDLE, WC_MENU, MenuProc, CS_SAVEBITS, kMenuBytes); }

}  // namespace pm
