// The list box window procedure: items, selection, scrolling, keyboard and
// mouse. Drawing and geometry are in listbox_paint.cpp.
#include "controls/listbox.h"

#include "base/region.h"
#include "controls/control_trace.h"
#include "controls/listbox_state.h"
#include "core/access_hook.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pm {

namespace {

// The state record lives in the class's own words, after QWL_USER, which is
// left to the application.
constexpr LONG kStateWord = 4;
// The offset plus one pointer: 12 bytes where pointers take 8. Registration must reserve this
// much, or storing the record would run past the window's words.
constexpr ULONG kWindowWords = kStateWord + sizeof(void *);

// Scroll arrows and the trough repeat while the button is held.
constexpr ULONG kRepeatTimer = 1;
constexpr ULONG kRepeatFirstMs = 350;
constexpr ULONG kRepeatMs = 60;

// The owner may destroy the list box while it handles a notification or draws
// an item: every path checks destroyed after sending.
using Record = ControlRecord<ListBoxState, kStateWord>;

// An index from a message parameter: the 16-bit LIT_* forms count as the
// negative values, anything else is a signed 32-bit index, so that lists
// longer than 32767 items stay addressable.
LONG IndexFromMp(MPARAM mp) {
  ULONG v = LONGFROMMP(mp);
  // The SHORT cast extends the sign, so 0xFFFF becomes -1, while 70000 passes through unchanged
  // below.
  if (v == 0xFFFF || v == 0xFFFE || v == 0xFFFD) return static_cast<LONG>(static_cast<SHORT>(v));
  return static_cast<LONG>(v);
}

MRESULT MrFromIndex(LONG index) { return MRFROMLONG(static_cast<ULONG>(index)); }

POINTL PointFromMp(MPARAM mp) {
  // The signed casts matter during a captured drag, when the pointer can be left of or below the
  // window and its coordinates are negative.
  return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp)), static_cast<SHORT>(SHORT2FROMMP(mp))};
}

bool ValidIndex(const ListBoxState &state, LONG index) { return index >= 0 && index < state.Count(); }

const char *NotificationName(USHORT code) {
  switch (code) {
    case LN_SELECT:
      return "LN_SELECT";
    case LN_SETFOCUS:
      return "LN_SETFOCUS";
    case LN_KILLFOCUS:
      return "LN_KILLFOCUS";
    case LN_SCROLL:
      return "LN_SCROLL";
    case LN_ENTER:
      return "LN_ENTER";
    default:
      return "LN_?";
  }
}

void Notify(const ListBoxState &state, USHORT code) {
  HWND owner = WinQueryWindow(state.hwnd, QW_OWNER);
  if (owner == NULLHANDLE) return;
  if (TraceOn(TraceChannel::ListBox))
    TraceControlNotice(TraceChannel::ListBox, state.hwnd, owner, NotificationName(code));
  WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(state.id, code), MPFROMHWND(state.hwnd));
}

void InvalidateItem(const ListBoxState &state, LONG index) {
  // The row at top + FullRows is let through because a partly shown row can follow the full ones.
  // LIT_NONE fails ValidIndex, so callers may pass an absent selection.
  if (!ValidIndex(state, index) || index < state.top || index > state.top + FullRows(state)) return;
  RECTL rcl = ItemRect(state, index);
  WinInvalidateRect(state.hwnd, &rcl, FALSE);
}

// Marks everything from index down to the bottom of the item area, since a change in the list
// shifts all later rows. An index at or above the first visible item marks the whole area; one
// below the visible rows marks nothing.
void InvalidateItemsFrom(const ListBoxState &state, LONG index) {
  RECTL area = ItemArea(state);
  if (index > state.top + FullRows(state)) return;
  if (index > state.top) area.yTop = ItemRect(state, index).yTop;
  WinInvalidateRect(state.hwnd, &area, FALSE);
}

void InvalidateScrollBars(ListBoxState &state) {
  // The layout comes first because the bars' rectangles and ranges depend on the window size and
  // item count. It may also pull state.top or state.xOffset back into range.
  LayoutListBox(state);
  RECTL v = state.vscroll.Rect();
  WinInvalidateRect(state.hwnd, &v, FALSE);
  if (state.HorzScroll()) {
    RECTL h = state.hscroll.Rect();
    WinInvalidateRect(state.hwnd, &h, FALSE);
  }
}

// Moves the first visible item; answers whether anything moved.
bool ScrollTo(ListBoxState &state, LONG top) {
  top = std::clamp<LONG>(top, 0, MaxTop(state));
  if (top == state.top) return false;
  state.top = top;
  NotifyAccess(state.hwnd, AccessChange::States);
  RECTL area = ItemArea(state);
  WinInvalidateRect(state.hwnd, &area, FALSE);
  InvalidateScrollBars(state);
  return true;
}

bool ScrollHorizontally(ListBoxState &state, LONG offset) {
  if (!state.HorzScroll()) return false;
  // MaxPos depends on the measured item widths, so the layout has to refresh the bar's range
  // before the offset is clamped against it.
  LayoutListBox(state);
  offset = std::clamp<LONG>(offset, 0, state.hscroll.MaxPos());
  if (offset == state.xOffset) return false;
  state.xOffset = offset;
  RECTL area = ItemArea(state);
  WinInvalidateRect(state.hwnd, &area, FALSE);
  InvalidateScrollBars(state);
  return true;
}

// Scrolls by the least amount that shows the item whole. With 10 full rows and top 0, item 12
// gives 12 - 10 + 1 = 3 and so becomes the last full row; an item already in view moves nothing.
void ShowItem(ListBoxState &state, LONG index) {
  if (!ValidIndex(state, index)) return;
  LONG rows = FullRows(state);
  if (index < state.top) {
    ScrollTo(state, index);
  } else if (index >= state.top + rows) {
    ScrollTo(state, index - rows + 1);
  }
}

// Makes index (or, with LIT_NONE, nothing) the selection and tells the owner.
bool Select(ListBoxState &state, LONG index, bool notify) {
  if (index != LIT_NONE && !ValidIndex(state, index)) return false;
  if (index == state.selected) return true;
  InvalidateItem(state, state.selected);
  state.selected = index;
  InvalidateItem(state, index);
  NotifyAccess(state.hwnd, AccessChange::Selection, index);
  if (notify) Notify(state, LN_SELECT);
  return true;
}

// Needs a list with at least one item: with none, the upper bound of the clamp would be -1, below
// the lower one, which std::clamp does not allow. Scrolling comes before selecting, so the rows
// are invalidated at their final places and the owner hears of a list already in position.
void SelectAndShow(ListBoxState &state, LONG index) {
  index = std::clamp<LONG>(index, 0, state.Count() - 1);
  ShowItem(state, index);
  Select(state, index, true);
}

// ---------------------------------------------------------------- items

// Case-blind byte order, as sorted insertion uses it.
bool TextBefore(const std::string &a, const std::string &b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

LONG ListBoxInsertItem(ListBoxState &state, LONG index, PCSZ text) {
  std::string value = text ? text : "";
  if (state.items.size() >= static_cast<std::size_t>(0x7FFFFFFE)) return LIT_MEMERROR;
  LONG count = state.Count();
  LONG at;
  if (index == LIT_END) {
    at = count;
  } else if (index == LIT_SORTASCENDING) {
    auto it = std::upper_bound(state.items.begin(), state.items.end(), value,
                               [](const std::string &v, const ListBoxItem &item) { return TextBefore(v, item.text); });
    at = static_cast<LONG>(it - state.items.begin());
  } else if (index == LIT_SORTDESCENDING) {
    auto it = std::upper_bound(state.items.begin(), state.items.end(), value,
                               [](const std::string &v, const ListBoxItem &item) { return TextBefore(item.text, v); });
    at = static_cast<LONG>(it - state.items.begin());
  } else if (index >= 0 && index <= count) {
    at = index;
  } else {
    return LIT_ERROR;
  }
  ListBoxItem item;
  item.text = std::move(value);
  state.items.insert(state.items.begin() + at, std::move(item));
  if (state.HorzScroll()) state.widthsKnown = false;
  if (state.selected != LIT_NONE && state.selected >= at) ++state.selected;
  if (state.shownSelected != LIT_NONE && state.shownSelected >= at) ++state.shownSelected;
  InvalidateItemsFrom(state, at);
  InvalidateScrollBars(state);
  NotifyAccess(state.hwnd, AccessChange::Parts, at);
  return at;
}

LONG ListBoxDeleteItem(ListBoxState &state, LONG index) {
  if (!ValidIndex(state, index)) return LIT_ERROR;
  InvalidateItemsFrom(state, index);
  state.items.erase(state.items.begin() + index);
  if (state.selected == index) {
    state.selected = LIT_NONE;
  } else if (state.selected > index) {
    --state.selected;
  }
  state.shownSelected = LIT_NONE;
  if (state.HorzScroll()) {
    state.widthsKnown = false;
    state.widest = 0;
  }
  state.top = std::clamp<LONG>(state.top, 0, MaxTop(state));
  InvalidateScrollBars(state);
  NotifyAccess(state.hwnd, AccessChange::Parts, index);
  return state.Count();
}

void ListBoxDeleteAll(ListBoxState &state) {
  state.items.clear();
  state.items.shrink_to_fit();
  state.selected = state.shownSelected = LIT_NONE;
  state.top = 0;
  state.xOffset = 0;
  state.widest = 0;
  state.widthsKnown = true;
  WinInvalidateRect(state.hwnd, nullptr, FALSE);
  NotifyAccess(state.hwnd, AccessChange::Parts);
}

LONG ListBoxQueryItemText(const ListBoxState &state, LONG index, LONG cchMax, PSZ buffer) {
  if (!ValidIndex(state, index) || !buffer || cchMax <= 0) return 0;
  const std::string &text = state.items[static_cast<std::size_t>(index)].text;
  auto n = static_cast<LONG>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1)));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL ListBoxSetItemText(ListBoxState &state, LONG index, PCSZ text) {
  if (!ValidIndex(state, index)) return FALSE;
  ListBoxItem &item = state.items[static_cast<std::size_t>(index)];
  item.text = text ? text : "";
  item.width = -1;
  if (state.HorzScroll()) {
    state.widthsKnown = false;
    state.widest = 0;
  }
  InvalidateItem(state, index);
  NotifyAccess(state.hwnd, AccessChange::Renamed, index);
  return TRUE;
}

LONG ListBoxQuerySelection(const ListBoxState &state, LONG after) {
  if (state.selected == LIT_NONE) return LIT_NONE;
  if (after == LIT_FIRST || state.selected > after) return state.selected;
  return LIT_NONE;
}

// ---------------------------------------------------------------- input

void StopTracking(ListBoxState &state) {
  if (state.drag == ListDrag::None) return;
  // Read before the reset below: only a pressed scroll bar part needs redrawing, not a selection
  // drag.
  bool repaint = state.pressed != ScrollPart::None;
  state.drag = ListDrag::None;
  state.pressed = ScrollPart::None;
  WinStopTimer(WinQueryAnchorBlock(state.hwnd), state.hwnd, kRepeatTimer);
  // Capture is released only while this window still holds it, so another window's capture is not
  // taken away.
  if (WinQueryCapture(HWND_DESKTOP) == state.hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  if (repaint) InvalidateScrollBars(state);
}

// One step of an arrow or the trough of a scroll bar.
void ScrollStep(ListBoxState &state, bool vertical, ScrollPart part) {
  if (vertical) {
    // A page is one row short of the full rows, keeping one row in sight for context: 10 rows move
    // 9. The minimum of 1 makes a one-row list move at all.
    LONG page = std::max<LONG>(FullRows(state) - 1, 1);
    switch (part) {
      case ScrollPart::LineBack: ScrollTo(state, state.top - 1); break;
      case ScrollPart::LineForward: ScrollTo(state, state.top + 1); break;
      case ScrollPart::PageBack: ScrollTo(state, state.top - page); break;
      case ScrollPart::PageForward: ScrollTo(state, state.top + page); break;
      default: break;
    }
    return;
  }
  RECTL area = ItemArea(state);
  // Horizontal steps derive from the item height: 20 gives 10 a line, and an area 200 wide then
  // pages by 190. The minimum of 4 keeps very low items from scrolling too slowly.
  LONG line = std::max<LONG>(state.itemHeight / 2, 4);
  LONG page = std::max<LONG>(area.xRight - area.xLeft - line, line);
  switch (part) {
    case ScrollPart::LineBack: ScrollHorizontally(state, state.xOffset - line); break;
    case ScrollPart::LineForward: ScrollHorizontally(state, state.xOffset + line); break;
    case ScrollPart::PageBack: ScrollHorizontally(state, state.xOffset - page); break;
    case ScrollPart::PageForward: ScrollHorizontally(state, state.xOffset + page); break;
    default: break;
  }
}

bool StartOnScrollBar(ListBoxState &state, ScrollBar &bar, bool vertical, POINTL ptl) {
  const RECTL &r = bar.Rect();
  if (!RectContains(r, ptl.x, ptl.y)) return false;
  ScrollPart part = bar.HitTest(ptl);
  if (part == ScrollPart::None) return true;
  state.dragVertical = vertical;
  state.pressed = part;
  WinSetCapture(HWND_DESKTOP, state.hwnd);
  if (part == ScrollPart::Thumb) {
    state.drag = ListDrag::Thumb;
    state.grab = bar.Along(ptl) - bar.ThumbStart();
  } else {
    state.drag = (part == ScrollPart::LineBack || part == ScrollPart::LineForward) ? ListDrag::Arrow : ListDrag::Page;
    ScrollStep(state, vertical, part);
    WinStartTimer(WinQueryAnchorBlock(state.hwnd), state.hwnd, kRepeatTimer, kRepeatFirstMs);
  }
  InvalidateScrollBars(state);
  return true;
}

MRESULT ListBoxButtonDown(ListBoxState &state, POINTL ptl, bool doubleClick) {
  LayoutListBox(state);
  state.lastMouse = ptl;
  if (WinQueryFocus(HWND_DESKTOP) != state.hwnd) WinSetFocus(HWND_DESKTOP, state.hwnd);
  if (StartOnScrollBar(state, state.vscroll, true, ptl)) return MRFROMLONG(TRUE);
  if (state.HorzScroll() && StartOnScrollBar(state, state.hscroll, false, ptl)) return MRFROMLONG(TRUE);
  LONG index = ItemAtPoint(state, ptl);
  if (index == LIT_NONE) return MRFROMLONG(TRUE);
  ShowItem(state, index);
  Select(state, index, true);
  if (state.destroyed) return MRFROMLONG(TRUE);
  if (doubleClick) {
    Notify(state, LN_ENTER);
    return MRFROMLONG(TRUE);
  }
  state.drag = ListDrag::Select;
  WinSetCapture(HWND_DESKTOP, state.hwnd);
  return MRFROMLONG(TRUE);
}

void ListBoxMouseMove(ListBoxState &state, POINTL ptl) {
  state.lastMouse = ptl;
  switch (state.drag) {
    case ListDrag::Select: {
      // Dragging past the ends scrolls one item at a time.
      RECTL area = ItemArea(state);
      LONG index;
      if (ptl.y >= area.yTop) {
        index = state.top - 1;
      } else if (ptl.y < area.yBottom) {
        index = state.top + FullRows(state);
      } else {
        POINTL inside{std::clamp(ptl.x, area.xLeft, area.xRight - 1), ptl.y};
        index = ItemAtPoint(state, inside);
        if (index == LIT_NONE) index = state.Count() - 1;
      }
      if (state.Count() > 0) SelectAndShow(state, index);
      break;
    }
    case ListDrag::Thumb: {
      ScrollBar &bar = state.dragVertical ? state.vscroll : state.hscroll;
      LONG pos = bar.PosForThumbStart(bar.Along(ptl) - state.grab);
      if (state.dragVertical) {
        ScrollTo(state, pos);
      } else {
        ScrollHorizontally(state, pos);
      }
      break;
    }
    default:
      break;
  }
}

// Three rows a notch, or a page when fewer rows show; the fractions of a notch
// that smooth-scrolling devices send add up to the same.
void ListBoxWheel(ListBoxState &state, SHORT delta) {
  LONG rowsPerNotch = std::min<LONG>(3, FullRows(state));
  if ((state.wheelRest < 0) != (delta < 0)) state.wheelRest = 0;  // turned back: start afresh
  state.wheelRest += static_cast<LONG>(delta) * rowsPerNotch;
  LONG rows = state.wheelRest / WHEEL_DELTA;
  state.wheelRest -= rows * WHEEL_DELTA;
  if (rows != 0) ScrollTo(state, state.top - rows);
}

void ListBoxRepeat(ListBoxState &state) {
  if (state.drag != ListDrag::Arrow && state.drag != ListDrag::Page) {
    WinStopTimer(WinQueryAnchorBlock(state.hwnd), state.hwnd, kRepeatTimer);
    return;
  }
  ScrollBar &bar = state.dragVertical ? state.vscroll : state.hscroll;
  // The trough repeats only while the pointer stays on the same side of the thumb.
  if (bar.HitTest(state.lastMouse) == state.pressed) ScrollStep(state, state.dragVertical, state.pressed);
  WinStartTimer(WinQueryAnchorBlock(state.hwnd), state.hwnd, kRepeatTimer, kRepeatMs);
}

MRESULT ListBoxChar(ListBoxState &state, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  if ((flags & KC_VIRTUALKEY) == 0 || (flags & (KC_ALT | KC_CTRL))) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (flags & KC_KEYUP) {
    switch (vk) {
      case VK_UP: case VK_DOWN: case VK_PAGEUP: case VK_PAGEDOWN: case VK_HOME: case VK_END:
      case VK_NEWLINE: case VK_ENTER: case VK_LEFT: case VK_RIGHT:
        return MRFROMLONG(TRUE);
      default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
  }
  LONG rows = FullRows(state);
  LONG current = state.selected;
  LONG count = state.Count();
  switch (vk) {
    case VK_UP:
      if (count) SelectAndShow(state, current == LIT_NONE ? state.top : current - 1);
      return MRFROMLONG(TRUE);
    case VK_DOWN:
      if (count) SelectAndShow(state, current == LIT_NONE ? state.top : current + 1);
      return MRFROMLONG(TRUE);
    case VK_PAGEUP:
      if (count) SelectAndShow(state, (current == LIT_NONE ? state.top : current) - std::max<LONG>(rows - 1, 1));
      return MRFROMLONG(TRUE);
    case VK_PAGEDOWN:
      if (count) SelectAndShow(state, (current == LIT_NONE ? state.top : current) + std::max<LONG>(rows - 1, 1));
      return MRFROMLONG(TRUE);
    case VK_HOME:
      if (count) SelectAndShow(state, 0);
      return MRFROMLONG(TRUE);
    case VK_END:
      if (count) SelectAndShow(state, count - 1);
      return MRFROMLONG(TRUE);
    case VK_LEFT:
    case VK_RIGHT:
      if (!state.HorzScroll()) break;
      ScrollStep(state, false, vk == VK_LEFT ? ScrollPart::LineBack : ScrollPart::LineForward);
      return MRFROMLONG(TRUE);
    case VK_NEWLINE:
    case VK_ENTER:
      Notify(state, LN_ENTER);
      return MRFROMLONG(TRUE);
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// ---------------------------------------------------------------- life

MRESULT ListBoxCreate(HWND hwnd, const CREATESTRUCT *create) {
  auto owned = std::make_unique<ListBoxState>();
  owned->hwnd = hwnd;
  owned->id = static_cast<USHORT>(create ? create->id : WinQueryWindowUShort(hwnd, QWS_ID));
  owned->style = create ? create->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
  owned->itemHeight = FontItemHeight(hwnd);
  Record::Use state(Record::Attach(hwnd, std::move(owned)));
  if (!state) return MRFROMLONG(TRUE);
  if (!state->OwnerDraw()) return nullptr;
  // The owner is asked once; its answer holds for every item.
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner == NULLHANDLE) return nullptr;
  ULONG answer = LONGFROMMR(WinSendMsg(owner, WM_MEASUREITEM, MPFROMSHORT(state->id), MPFROMSHORT(0)));
  if (state->destroyed) return MRFROMLONG(TRUE);
  if (LOUSHORT(answer) != 0) {
    state->itemHeight = LOUSHORT(answer);
    state->heightFixed = true;
  }
  state->ownerWidth = HIUSHORT(answer);
  return nullptr;
}

void ListBoxDestroy(ListBoxState &state) {
  StopTracking(state);
  Record::Detach(state.hwnd);
}

void ListBoxPresParamChanged(ListBoxState &state, ULONG id) {
  if (id == PP_FONTNAMESIZE) {
    if (!state.heightFixed) state.itemHeight = FontItemHeight(state.hwnd);
    for (ListBoxItem &item : state.items) item.width = -1;
    state.widthsKnown = state.items.empty();
    state.widest = 0;
  }
  WinInvalidateRect(state.hwnd, nullptr, FALSE);
}

MRESULT ListBoxMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return ListBoxCreate(hwnd, static_cast<const CREATESTRUCT *>(PVOIDFROMMP(mp2)));
  Record::Use state(hwnd);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_DESTROY:
      ListBoxDestroy(*state);
      return nullptr;
    case WM_PAINT: {
      RECTL rcl{0, 0, 0, 0};
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
      PaintListBox(*state, hps, rcl);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_SIZE:
      LayoutListBox(*state);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_PRESPARAMCHANGED:
      ListBoxPresParamChanged(*state, LONGFROMMP(mp1));
      return nullptr;
    case WM_ENABLE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_SETFOCUS: {
      bool gaining = LONGFROMMP(mp2) != 0;
      state->focused = gaining;
      InvalidateItem(*state, state->selected);
      if (!gaining) StopTracking(*state);
      Notify(*state, gaining ? LN_SETFOCUS : LN_KILLFOCUS);
      return nullptr;
    }
    case WM_BUTTON1DOWN:
      return ListBoxButtonDown(*state, PointFromMp(mp1), false);
    case WM_BUTTON1DBLCLK:
      return ListBoxButtonDown(*state, PointFromMp(mp1), true);
    case WM_MOUSEMOVE:
      if (state->drag != ListDrag::None) ListBoxMouseMove(*state, PointFromMp(mp1));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      StopTracking(*state);
      return MRFROMLONG(TRUE);
    case WM_MOUSEWHEEL:
      ListBoxWheel(*state, static_cast<SHORT>(SHORT1FROMMP(mp2)));
      return MRFROMLONG(TRUE);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == kRepeatTimer) {
        ListBoxRepeat(*state);
        return nullptr;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
      return ListBoxChar(*state, hwnd, msg, mp1, mp2);

    case LM_QUERYITEMCOUNT:
      return MRFROMLONG(static_cast<ULONG>(state->Count()));
    case LM_INSERTITEM:
      return MrFromIndex(ListBoxInsertItem(*state, IndexFromMp(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2))));
    case LM_DELETEITEM:
      return MrFromIndex(ListBoxDeleteItem(*state, IndexFromMp(mp1)));
    case LM_DELETEALL:
      ListBoxDeleteAll(*state);
      return MRFROMLONG(TRUE);
    case LM_SETTOPINDEX: {
      LONG index = IndexFromMp(mp1);
      if (!ValidIndex(*state, index)) return MRFROMLONG(FALSE);
      ScrollTo(*state, index);
      return MRFROMLONG(TRUE);
    }
    case LM_QUERYTOPINDEX:
      return MrFromIndex(state->items.empty() ? LIT_NONE : std::clamp<LONG>(state->top, 0, MaxTop(*state)));
    case LM_SELECTITEM: {
      LONG index = IndexFromMp(mp1);
      bool on = LONGFROMMP(mp2) != 0;
      if (index == LIT_NONE) return MRFROMLONG(Select(*state, LIT_NONE, true) ? TRUE : FALSE);
      if (!ValidIndex(*state, index)) return MRFROMLONG(FALSE);
      if (!on) return MRFROMLONG(index == state->selected ? (Select(*state, LIT_NONE, true) ? TRUE : FALSE) : TRUE);
      ShowItem(*state, index);
      return MRFROMLONG(Select(*state, index, true) ? TRUE : FALSE);
    }
    case LM_QUERYSELECTION:
      return MrFromIndex(ListBoxQuerySelection(*state, IndexFromMp(mp1)));
    case LM_SETITEMHANDLE: {
      LONG index = IndexFromMp(mp1);
      if (!ValidIndex(*state, index)) return MRFROMLONG(FALSE);
      state->items[static_cast<std::size_t>(index)].handle = reinterpret_cast<std::uintptr_t>(mp2);
      // An owner-drawn item is drawn from what its handle leads to.
      NotifyAccess(hwnd, AccessChange::Renamed, index);
      return MRFROMLONG(TRUE);
    }
    case LM_QUERYITEMHANDLE: {
      LONG index = IndexFromMp(mp1);
      if (!ValidIndex(*state, index)) return nullptr;
      return reinterpret_cast<MRESULT>(state->items[static_cast<std::size_t>(index)].handle);
    }
    case LM_SETITEMTEXT:
      return MRFROMLONG(ListBoxSetItemText(*state, IndexFromMp(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2))));
    case LM_QUERYITEMTEXTLENGTH: {
      LONG index = IndexFromMp(mp1);
      if (!ValidIndex(*state, index)) return MrFromIndex(LIT_ERROR);
      return MRFROMLONG(static_cast<ULONG>(state->items[static_cast<std::size_t>(index)].text.size()));
    }
    case LM_QUERYITEMTEXT:
      return MRFROMLONG(static_cast<ULONG>(ListBoxQueryItemText(
          *state, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1), static_cast<PSZ>(PVOIDFROMMP(mp2)))));
    case kListActivateItem: {
      LONG index = IndexFromMp(mp1);
      if (!ValidIndex(*state, index)) return MRFROMLONG(FALSE);
      ShowItem(*state, index);
      Select(*state, index, true);
      if (!state->destroyed) Notify(*state, LN_ENTER);
      return MRFROMLONG(TRUE);
    }
    case LM_SETITEMHEIGHT: {
      LONG height = static_cast<LONG>(LONGFROMMP(mp1));
      if (height <= 0 || height > 0x7FFF) return MRFROMLONG(FALSE);
      state->itemHeight = height;
      state->heightFixed = true;
      LayoutListBox(*state);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT result = ListBoxMessage(hwnd, msg, mp1, mp2);
  if (TraceOn(TraceChannel::ListBox)) {
    const bool text = (msg == LM_INSERTITEM || msg == LM_SETITEMTEXT) && mp2 != nullptr;
    TraceControlMessage(TraceChannel::ListBox, hwnd, msg, mp1, mp2, result,
                        text ? static_cast<PCSZ>(PVOIDFROMMP(mp2)) : nullptr);
  }
  return result;
}

}  // namespace

ListBoxState *ListBoxOf(HWND hwnd) { return Record::Of(hwnd); }

BOOL RegisterListBoxClass(HAB hab) {
  RegisterListBoxAccess();
  return WinRegisterClass(hab, WC_LISTBOX, ListBoxProc, 0, kWindowWords);
}

}  // namespace pm
