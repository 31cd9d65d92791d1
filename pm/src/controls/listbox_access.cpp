// What a list box is to assistive technologies: a list whose items are its
// parts, then its scroll bars. An owner-drawn item is named by what its owner
// draws for it: the item is drawn once more on a presentation space that
// shows nothing and notes the texts, so the name is the text as the user
// sees it, whatever record the application keeps behind the item handle.
#include "access/access_class.h"
#include "controls/listbox.h"
#include "controls/listbox_state.h"
#include "gpi/ps.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <string>

namespace pm {

namespace {

namespace st = access_state;

constexpr LONG kVScrollPart = 0x7FFFFFF0;
constexpr LONG kHScrollPart = 0x7FFFFFF1;
// The picture an owner draws in an item is a part under the item.
constexpr LONG kPictureBit = 0x40000000;

bool IsItem(const ListBoxState &s, LONG part) { return part >= 0 && part < s.Count() && part < kPictureBit; }
bool IsPicture(const ListBoxState &s, LONG part) {
  return part >= kPictureBit && part < kVScrollPart && IsItem(s, part & ~kPictureBit);
}

LONG ScrollBarCount(const ListBoxState &s) { return s.HorzScroll() ? 2 : 1; }

// What the owner draws for an item: drawn afresh, seen by no one.
DrawnRecord DrawnItem(ListBoxState &s, LONG index) {
  DrawnRecord record;
  HWND owner = WinQueryWindow(s.hwnd, QW_OWNER);
  if (owner == NULLHANDLE) return record;
  HPS hps = WinGetPS(s.hwnd);
  if (hps == NULLHANDLE) return record;
  SetSurfaceTarget(hps, nullptr, POINTL{0, 0}, {}, true);
  SetDrawnRecord(hps, &record);
  LayoutListBox(s);
  OWNERITEM item{};
  item.hwnd = s.hwnd;
  item.hps = hps;
  item.fsState = item.fsStateOld = index == s.selected ? TRUE : FALSE;
  item.rclItem = ItemRect(s, index);
  // Items out of view are drawn where the first row is, so they get its size.
  if (index < s.top || index > s.top + FullRows(s)) {
    const LONG offset = ItemRect(s, s.top).yBottom - item.rclItem.yBottom;
    item.rclItem.yBottom += offset;
    item.rclItem.yTop += offset;
  }
  item.idItem = index;
  item.hItem = s.items[static_cast<std::size_t>(index)].handle;
  const bool drawn = LONGFROMMR(WinSendMsg(owner, WM_DRAWITEM, MPFROMSHORT(s.id), MPFROMP(&item))) != 0;
  WinReleasePS(hps);
  if (!drawn) return DrawnRecord{};
  return record;
}

std::string ItemName(ListBoxState &s, LONG index) {
  const std::string &text = s.items[static_cast<std::size_t>(index)].text;
  if (!s.OwnerDraw()) return text;
  DrawnRecord drawn = DrawnItem(s, index);
  if (drawn.texts.empty() && !drawn.picture) return text;
  // A text drawn in two lines is one name.
  std::string name;
  for (const std::string &line : drawn.texts) {
    if (line.empty()) continue;
    if (!name.empty()) name += ' ';
    name += line;
  }
  return name;
}

bool ItemShows(const ListBoxState &s, LONG index) {
  return index >= s.top && index < s.top + FullRows(s) + 1;
}

class ListBoxAccess final : public AccessDescriber {
 public:
  AccessRole Role(HWND hwnd, LONG part) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    if (part == kWholeWindow) return AccessRole::List;
    if (!s) return AccessRole::Ignored;
    if (part == kVScrollPart || part == kHScrollPart) return AccessRole::ScrollBar;
    if (IsPicture(*s, part)) return AccessRole::Image;
    return IsItem(*s, part) ? AccessRole::ListItem : AccessRole::Ignored;
  }

  std::string Name(HWND hwnd, LONG part) const override {
    ListBoxState *s = ListBoxOf(hwnd);
    if (!s || !IsItem(*s, part)) return {};
    return ItemName(*s, part);
  }

  std::uint32_t States(HWND hwnd, LONG part) const override {
    ListBoxState *s = ListBoxOf(hwnd);
    if (!s) return 0;
    if (part == kWholeWindow) {
      return st::kFocusable | st::kManagesDescendants | st::kVertical |
             ((s->style & LS_MULTIPLESEL) ? st::kMultiSelectable : 0);
    }
    LayoutListBox(*s);
    if (part == kVScrollPart || part == kHScrollPart) {
      const ScrollBar &bar = part == kVScrollPart ? s->vscroll : s->hscroll;
      return st::kVisible | st::kShowing | (bar.Enabled() ? st::kEnabled : 0) |
             (part == kVScrollPart ? st::kVertical : st::kHorizontal);
    }
    const LONG item = part & ~kPictureBit;
    if (!IsItem(*s, item)) return 0;
    std::uint32_t states = st::kEnabled | (ItemShows(*s, item) ? st::kVisible | st::kShowing : 0);
    if (IsPicture(*s, part)) return states;
    states |= st::kSelectable | st::kFocusable;
    if (item == s->selected) states |= st::kSelected;
    return states;
  }

  RECTL Bounds(HWND hwnd, LONG part) const override {
    ListBoxState *s = ListBoxOf(hwnd);
    if (!s || part == kWholeWindow) return AccessDescriber::Bounds(hwnd, part);
    LayoutListBox(*s);
    if (part == kVScrollPart) return s->vscroll.Rect();
    if (part == kHScrollPart) return s->hscroll.Rect();
    RECTL r = ItemRect(*s, part & ~kPictureBit);
    if (IsPicture(*s, part)) r.xRight = r.xLeft + std::min<LONG>(r.xRight - r.xLeft, r.yTop - r.yBottom);
    return r;
  }

  LONG PartCount(HWND hwnd, LONG parent) const override {
    ListBoxState *s = ListBoxOf(hwnd);
    if (!s) return 0;
    if (parent == kWholeWindow) return s->Count() + ScrollBarCount(*s);
    if (!IsItem(*s, parent) || !s->OwnerDraw()) return 0;
    return DrawnItem(*s, parent).picture ? 1 : 0;
  }

  LONG PartAt(HWND hwnd, LONG parent, LONG index) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    if (!s) return -1;
    if (parent != kWholeWindow) return index == 0 ? parent | kPictureBit : -1;
    if (index < s->Count()) return index;
    return index == s->Count() ? kVScrollPart : kHScrollPart;
  }

  LONG PartParent(HWND hwnd, LONG part) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    return s && IsPicture(*s, part) ? part & ~kPictureBit : kWholeWindow;
  }

  LONG PartIndex(HWND hwnd, LONG part) const override {
    ListBoxState *s = ListBoxOf(hwnd);
    if (!s) return -1;
    if (part == kVScrollPart) return s->Count();
    if (part == kHScrollPart) return s->HorzScroll() ? s->Count() + 1 : -1;
    if (IsItem(*s, part)) return part;
    if (IsPicture(*s, part)) return PartCount(hwnd, part & ~kPictureBit) > 0 ? 0 : -1;
    return -1;
  }

  LONG FocusPart(HWND hwnd) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    return s && s->selected != LIT_NONE ? s->selected : kWholeWindow;
  }

  std::vector<std::string> Actions(HWND hwnd, LONG part) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    if (!s || !IsItem(*s, part)) return {};
    return {"activate"};
  }

  bool Act(HWND hwnd, LONG part, int action) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    if (!s || !IsItem(*s, part) || action != 0) return false;
    return WinPostMsg(hwnd, kListActivateItem, MPFROMLONG(static_cast<ULONG>(part)), MPVOID) != FALSE;
  }

  std::optional<AccessValue> Value(HWND hwnd, LONG part) const override {
    ListBoxState *s = ListBoxOf(hwnd);
    if (!s || (part != kVScrollPart && part != kHScrollPart)) return std::nullopt;
    LayoutListBox(*s);
    const ScrollBar &bar = part == kVScrollPart ? s->vscroll : s->hscroll;
    return AccessValue{static_cast<double>(bar.Pos()), 0.0, static_cast<double>(bar.MaxPos())};
  }

  bool SelectsParts(HWND, LONG part) const override { return part == kWholeWindow; }

  std::vector<LONG> SelectedParts(HWND hwnd, LONG part) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    if (!s || part != kWholeWindow || s->selected == LIT_NONE) return {};
    return {s->selected};
  }

  bool SelectPart(HWND hwnd, LONG part) const override {
    const ListBoxState *s = ListBoxOf(hwnd);
    if (!s || !IsItem(*s, part)) return false;
    return WinPostMsg(hwnd, LM_SELECTITEM, MPFROMLONG(static_cast<ULONG>(part)), MPFROMLONG(TRUE)) != FALSE;
  }
};

const ListBoxAccess kListBoxAccess;

}  // namespace

void RegisterListBoxAccess() { RegisterAccessDescriber(WC_LISTBOX, kListBoxAccess); }

}  // namespace pm
