// What menus are to assistive technologies: an open pull-down is a menu whose
// items are its parts, and it has the keyboard while it is open; the system
// menu's title button is a push button that opens it.
#include "access/access_class.h"
#include "controls/frame_internal.h"
#include "controls/menu_internal.h"

#include <pm/frame.h>
#include <pm/menu.h>
#include <pm/win.h>

namespace pm {

namespace {

namespace st = access_state;

bool IsTitleButton(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & MS_TITLEBUTTON) != 0; }

const MenuEntry *EntryAt(HWND hwnd, LONG part) {
  const MenuData *data = MenuDataOf(hwnd);
  if (!data || part < 0 || part >= static_cast<LONG>(data->items.size())) return nullptr;
  return &data->items[static_cast<std::size_t>(part)];
}

// The item's text without its key text after a tab.
std::string ItemText(const MenuEntry &entry) { return entry.text.substr(0, entry.text.find('\t')); }

constexpr const char *kSystemMenuName = "System menu";

// A pull-down is heard by the name of what opens it: the system menu's is
// the frame's title button's.
std::string PulldownName(HWND pulldown) {
  const HWND button = WinWindowFromID(WinQueryWindow(pulldown, QW_OWNER), FID_SYSMENU);
  const MenuData *data = IsTitleButton(button) ? MenuDataOf(button) : nullptr;
  if (!data) return {};
  for (const MenuEntry &entry : data->items)
    if (entry.item.hwndSubMenu == pulldown) return kSystemMenuName;
  return {};
}

class MenuAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    if (IsTitleButton(hwnd)) return part == kWholeWindow ? AccessRole::PushButton : AccessRole::Ignored;
    if (part == kWholeWindow) return AccessRole::Menu;
    const MenuEntry *entry = EntryAt(hwnd, part);
    if (!entry) return AccessRole::Ignored;
    return (entry->item.afStyle & MIS_SEPARATOR) ? AccessRole::Separator : AccessRole::MenuItem;
  }

  std::string Name(HWND hwnd, LONG part) const override {
    if (IsTitleButton(hwnd)) return part == kWholeWindow ? kSystemMenuName : "";
    if (part == kWholeWindow) return PulldownName(hwnd);
    const MenuEntry *entry = EntryAt(hwnd, part);
    return entry ? WithoutMnemonic(ItemText(*entry)) : std::string();
  }

  std::string KeyBinding(HWND hwnd, LONG part) const override {
    const MenuEntry *entry = IsTitleButton(hwnd) ? nullptr : EntryAt(hwnd, part);
    return entry ? MnemonicBinding(ItemText(*entry)) : std::string();
  }

  std::uint32_t States(HWND hwnd, LONG part) const override {
    if (part == kWholeWindow) return 0;
    const MenuEntry *entry = EntryAt(hwnd, part);
    const MenuData *data = MenuDataOf(hwnd);
    if (!entry || !data) return 0;
    std::uint32_t states = st::kVisible | st::kShowing;
    if (entry->item.afStyle & MIS_SEPARATOR) return states;
    if (IsSelectable(*entry)) states |= st::kEnabled | st::kSelectable | st::kFocusable;
    if (data->selected == part) states |= st::kSelected;
    if (entry->item.afAttribute & MIA_CHECKED) states |= st::kChecked;
    return states;
  }

  RECTL Bounds(HWND hwnd, LONG part) const override {
    const MenuData *data = MenuDataOf(hwnd);
    if (!data || part == kWholeWindow || IsTitleButton(hwnd)) return AccessDescriber::Bounds(hwnd, part);
    std::vector<RECTL> rects = PulldownLayout(hwnd, *data, nullptr);
    return part >= 0 && part < static_cast<LONG>(rects.size()) ? rects[static_cast<std::size_t>(part)]
                                                               : RECTL{0, 0, 0, 0};
  }

  LONG PartCount(HWND hwnd, LONG parent) const override {
    const MenuData *data = MenuDataOf(hwnd);
    if (!data || parent != kWholeWindow || IsTitleButton(hwnd)) return 0;
    return static_cast<LONG>(data->items.size());
  }

  LONG PartIndex(HWND hwnd, LONG part) const override {
    return part >= 0 && part < PartCount(hwnd, kWholeWindow) ? part : -1;
  }

  bool HoldsFocus(HWND hwnd, LONG &part) const override {
    const MenuData *data = MenuDataOf(hwnd);
    if (!data || IsTitleButton(hwnd) || !WinIsWindowVisible(hwnd)) return false;
    part = data->selected >= 0 ? data->selected : kWholeWindow;
    return true;
  }

  std::vector<std::string> Actions(HWND hwnd, LONG part) const override {
    if (IsTitleButton(hwnd)) return part == kWholeWindow ? std::vector<std::string>{"click"} : std::vector<std::string>{};
    const MenuEntry *entry = EntryAt(hwnd, part);
    return entry && IsSelectable(*entry) ? std::vector<std::string>{"click"} : std::vector<std::string>{};
  }

  bool Act(HWND hwnd, LONG part, int action) const override {
    if (action != 0) return false;
    if (IsTitleButton(hwnd)) return WinPostMsg(hwnd, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPVOID) != FALSE;
    const MenuEntry *entry = EntryAt(hwnd, part);
    if (!entry || !IsSelectable(*entry) || !WinIsWindowVisible(hwnd)) return false;
    return WinPostMsg(hwnd, kMenuChooseItem, MPFROMLONG(static_cast<ULONG>(part)), MPVOID) != FALSE;
  }
};

const MenuAccess kMenuAccess;

}  // namespace

void RegisterMenuAccess() { RegisterAccessDescriber(WC_MENU, kMenuAccess); }

}  // namespace pm
