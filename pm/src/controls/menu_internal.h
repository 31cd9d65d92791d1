// The menu control's record, shared by its procedure and its tracking loop.
#pragma once

#include <pm/menu.h>
#include <pm/win.h>

#include <string>
#include <vector>

namespace pm {

struct MenuEntry {
  MENUITEM item{};
  std::string text;
};

struct MenuData {
  std::vector<MenuEntry> items;
  int selected = -1;  // highlighted item, -1 for none
  bool endRequested = false;  // MM_ENDMENUMODE while the menu is open
};

MenuData *MenuDataOf(HWND menu);

// Neither a separator, static nor disabled: the user can choose it.
bool IsSelectable(const MenuEntry &entry);

// The rectangles of a pull-down menu's items, top item first, in its window
// coordinates once it has *size.
std::vector<RECTL> PulldownLayout(HWND menu, const MenuData &data, SIZEL *size);

// Highlights item index (-1: none) and repaints what changed.
void SelectMenuItem(HWND menu, int index);

// Posted for assistive technologies to an open pull-down: chooses item mp1,
// as Enter on it does.
inline constexpr ULONG kMenuChooseItem = 0x0194;

}  // namespace pm
