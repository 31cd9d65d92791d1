// List box geometry and drawing. Only the rows that meet the area being
// painted are drawn, so the cost of a paint does not grow with the list.
#include "controls/listbox_state.h"

#include "base/region.h"
#include "controls/clip_scope.h"
#include "controls/control_paint.h"
#include "gpi/draw_context.h"
#include "gpi/ps.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>

namespace pm {

namespace {

constexpr LONG kTextIndent = 2;  // in border widths

// The width of the list's border: a pel, more at a larger display scale.
LONG Border() { return std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 1); }

// A colour of the list box as RGB: its presentation parameter (inherited),
// else the system colour.
LONG ListColor(HWND hwnd, ULONG rgbId, ULONG indexId, LONG sysColor) {
  ULONG found = 0;
  LONG rgb = 0;
  // A result of exactly four bytes means a colour was found. The flag has one given as an index
  // converted, so both forms arrive as RGB.
  if (WinQueryPresParam(hwnd, rgbId, indexId, &found, sizeof(rgb), &rgb, QPF_ID2COLORINDEX) == sizeof(rgb)) {
    return rgb;
  }
  return WinQuerySysColor(HWND_DESKTOP, sysColor, 0);
}

struct Colors {
  LONG fore, back, hiliteFore, hiliteBack;
};

Colors ListColors(HWND hwnd) {
  return Colors{ListColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT),
                ListColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD),
                ListColor(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX, SYSCLR_HILITEFOREGROUND),
                ListColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_HILITEBACKGROUND)};
}

// The list box's own drawing runs in RGB mode; the owner gets the
// presentation space as it was.
class RgbScope {
 public:
  explicit RgbScope(HPS hps) : hps_(hps) {
    GpiSavePS(hps);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  }
  // Returns to the most recent save, so scopes on one presentation space must end in the reverse
  // order of their start.
  ~RgbScope() { GpiRestorePS(hps_, -1); }
  RgbScope(const RgbScope &) = delete;
  RgbScope &operator=(const RgbScope &) = delete;

 private:
  HPS hps_;
};

void InvertRect(HPS hps, const RECTL &rcl) {
  PresSpace *ps = FindPresSpace(hps);
  if (!ps || RectIsEmpty(rcl)) return;
  DrawContext dc(*ps, 0, FM_INVERT);
  dc.raster().FillRect(rcl);
}

void DrawItemText(const ListBoxState &state, HPS hps, LONG index, const RECTL &rcl, const Colors &colors) {
  bool selected = index == state.selected;
  RgbScope rgb(hps);
  RECTL fill = rcl;
  WinFillRect(hps, &fill, selected ? colors.hiliteBack : colors.back);
  const ListBoxItem &item = state.items[static_cast<std::size_t>(index)];
  // A list that scrolls sideways shows its texts whole; one that does not cuts them to its width.
  const bool scrolls = state.HorzScroll();
  const LONG indent = kTextIndent * Border();
  const LONG right = scrolls ? rcl.xRight + 1000000 : rcl.xRight - indent;
  RECTL text{rcl.xLeft + indent - state.xOffset, rcl.yBottom, right, rcl.yTop};
  WinDrawText(hps, static_cast<LONG>(item.text.size()), const_cast<PCH>(item.text.c_str()), &text,
              selected ? colors.hiliteFore : colors.fore, 0, DT_LEFT | DT_VCENTER | (scrolls ? 0 : DT_ELLIPSIS));
}

// Fills the owner-item record, clips to the part of the item inside the item
// area (a partly shown last row must not reach the border), lets the owner
// draw it, restores the clip, then honours the answer: TRUE leaves the
// drawing to the owner and inverts the returned rectangle while fsState is
// still set; FALSE makes the list box draw the item itself.
void DrawOneItem(ListBoxState &state, HPS hps, LONG index, const RECTL &rcl, const Colors &colors) {
  ClipScope clip(hps, RectIntersection(rcl, ItemArea(state)));
  // Rows inside the bounds of the update area but outside the area itself
  // are left alone: the owner hears only of items that need drawing.
  if (clip.Empty()) return;
  bool selected = index == state.selected;
  bool answered = false;
  if (state.OwnerDraw()) {
    OWNERITEM item{};
    item.hwnd = state.hwnd;
    item.hps = hps;
    item.fsState = selected ? TRUE : FALSE;
    item.fsStateOld = index == state.shownSelected ? TRUE : FALSE;
    item.rclItem = rcl;
    item.rclItem.xLeft -= state.xOffset;
    item.idItem = index;
    item.hItem = state.items[static_cast<std::size_t>(index)].handle;
    HWND owner = WinQueryWindow(state.hwnd, QW_OWNER);
    if (owner != NULLHANDLE) {
      GpiSavePS(hps);
      answered = LONGFROMMR(WinSendMsg(owner, WM_DRAWITEM, MPFROMSHORT(state.id), MPFROMP(&item))) != 0;
      GpiRestorePS(hps, -1);
    }
    if (state.destroyed) return;
    if (answered && item.fsState) InvertRect(hps, RectIntersection(item.rclItem, rcl));
  }
  // The owner may have taken the item away meanwhile.
  if (!answered && index < state.Count()) DrawItemText(state, hps, index, rcl, colors);
  // Where the keyboard acts: a dotted frame inside the selected item while
  // the list has the focus, a pel clear of the list's border.
  if (selected && state.focused && index < state.Count()) {
    RgbScope rgb(hps);
    const LONG b = Border();
    DrawFocusFrame(hps, RECTL{rcl.xLeft + b, rcl.yBottom + b, rcl.xRight - b, rcl.yTop - b},
                   state.OwnerDraw() ? colors.fore : colors.hiliteFore);
  }
  if (selected) {
    state.shownSelected = index;
  } else if (state.shownSelected == index) {
    state.shownSelected = LIT_NONE;
  }
}

void DrawBorder(HPS hps, const RECTL &win) {
  const LONG b = Border();
  const RECTL edges[4] = {{win.xLeft, win.yBottom, win.xLeft + b, win.yTop},
                          {win.xRight - b, win.yBottom, win.xRight, win.yTop},
                          {win.xLeft, win.yBottom, win.xRight, win.yBottom + b},
                          {win.xLeft, win.yTop - b, win.xRight, win.yTop}};
  for (RECTL edge : edges)
    if (edge.xRight > edge.xLeft && edge.yTop > edge.yBottom) WinFillRect(hps, &edge, SYSCLR_WINDOWFRAME);
}

RECTL WindowRect(HWND hwnd) {
  RECTL rcl{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &rcl);
  return rcl;
}

}  // namespace

RECTL ItemArea(const ListBoxState &state) {
  RECTL area = WindowRect(state.hwnd);
  const LONG b = Border();
  area.xLeft += b;
  area.yBottom += b;
  area.xRight -= b + WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  area.yTop -= b;
  if (state.HorzScroll()) area.yBottom += WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  area.xRight = std::max(area.xRight, area.xLeft);
  area.yBottom = std::min(area.yBottom, area.yTop);
  return area;
}

LONG FullRows(const ListBoxState &state) {
  RECTL area = ItemArea(state);
  // At least 1 even in a tiny window, so paging and MaxTop keep working: an area 98 high with
  // items of 20 has 4 full rows, and one 10 high still counts 1.
  return std::max<LONG>((area.yTop - area.yBottom) / std::max<LONG>(state.itemHeight, 1), 1);
}

LONG MaxTop(const ListBoxState &state) { return std::max<LONG>(state.Count() - FullRows(state), 0); }

// Rows run down from yTop while coordinates grow upwards: with yTop 99 and height 20, the third
// visible row spans 39 to 59. The sums are done in 64 bits and limited at the end, since a far-off
// item times its height can exceed a LONG.
RECTL ItemRect(const ListBoxState &state, LONG index) {
  RECTL area = ItemArea(state);
  std::int64_t row = static_cast<std::int64_t>(index) - state.top;
  std::int64_t top = area.yTop - row * state.itemHeight;
  std::int64_t bottom = top - state.itemHeight;
  auto clampY = [](std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, -0x40000000, 0x40000000)); };
  return RECTL{area.xLeft, clampY(bottom), area.xRight, clampY(top)};
}

LONG ItemAtPoint(const ListBoxState &state, POINTL ptl) {
  RECTL area = ItemArea(state);
  if (ptl.x < area.xLeft || ptl.x >= area.xRight || ptl.y < area.yBottom || ptl.y >= area.yTop) return LIT_NONE;
  // The topmost pel is yTop - 1. With yTop 99 and height 20, y from 98 down to 79 falls in the
  // first row and 78 in the second, matching ItemRect.
  std::int64_t index = state.top + (area.yTop - 1 - ptl.y) / std::max<LONG>(state.itemHeight, 1);
  return index < state.Count() ? static_cast<LONG>(index) : LIT_NONE;
}

LONG FontItemHeight(HWND hwnd) {
  HPS hps = WinGetPS(hwnd);
  FONTMETRICS fm{};
  LONG height = 0;
  if (hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof(fm), &fm)) height = fm.lMaxBaselineExt;
  WinReleasePS(hps);
  // Never below 1, even when the metrics cannot be had, because the height is used as a divisor.
  return std::max<LONG>(height, 1);
}

void MeasureWidths(ListBoxState &state) {
  if (state.widthsKnown) return;
  HPS hps = WinGetPS(state.hwnd);
  LONG widest = 0;
  // Only items marked with a negative width are measured, so adding one item to a long list costs
  // one text query and a pass over the stored widths.
  for (ListBoxItem &item : state.items) {
    if (item.width < 0) {
      POINTL box[TXTBOX_COUNT]{};
      // Set before the query, so a text that cannot be measured counts as 0 and is not tried again
      // each time.
      item.width = 0;
      if (GpiQueryTextBox(hps, static_cast<LONG>(item.text.size()), item.text.data(), TXTBOX_COUNT, box)) {
        item.width = std::max<LONG>(box[TXTBOX_CONCAT].x, 0);
      }
    }
    widest = std::max(widest, item.width);
  }
  WinReleasePS(hps);
  state.widest = widest;
  state.widthsKnown = true;
}

void LayoutListBox(ListBoxState &state) {
  RECTL win = WindowRect(state.hwnd);
  RECTL area = ItemArea(state);
  LONG cxV = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  const LONG b = Border();
  state.vscroll.SetRect(RECTL{area.xRight, area.yBottom, std::max(area.xRight, win.xRight - b), area.yTop});
  state.top = std::clamp<LONG>(state.top, 0, MaxTop(state));
  state.vscroll.SetRange(state.Count(), FullRows(state), state.top);
  if (state.HorzScroll()) {
    MeasureWidths(state);
    LONG extent = (state.OwnerDraw() ? state.ownerWidth : state.widest) + 2 * kTextIndent * b;
    LONG visible = std::max<LONG>(area.xRight - area.xLeft, 1);
    state.hscroll.SetRect(RECTL{area.xLeft, win.yBottom + b, std::max(area.xLeft, win.xRight - b - cxV), area.yBottom});
    state.xOffset = std::clamp<LONG>(state.xOffset, 0, std::max<LONG>(extent - visible, 0));
    state.hscroll.SetRange(extent, visible, state.xOffset);
  }
}

void PaintListBox(ListBoxState &state, HPS hps, const RECTL &rclPaint) {
  LayoutListBox(state);
  RECTL win = WindowRect(state.hwnd);
  DrawBorder(hps, win);
  ScrollPart vPressed = state.dragVertical ? state.pressed : ScrollPart::None;
  ScrollPart hPressed = state.dragVertical ? ScrollPart::None : state.pressed;
  if (!RectIsEmpty(RectIntersection(rclPaint, state.vscroll.Rect()))) state.vscroll.Paint(hps, vPressed);
  if (state.HorzScroll()) {
    if (!RectIsEmpty(RectIntersection(rclPaint, state.hscroll.Rect()))) state.hscroll.Paint(hps, hPressed);
    RECTL corner{state.hscroll.Rect().xRight, state.hscroll.Rect().yBottom, state.vscroll.Rect().xRight,
                 state.hscroll.Rect().yTop};
    WinFillRect(hps, &corner, SYSCLR_BUTTONMIDDLE);
  }

  RECTL area = ItemArea(state);
  RECTL todo = RectIntersection(area, rclPaint);
  if (RectIsEmpty(todo)) return;
  Colors colors = ListColors(state.hwnd);
  LONG h = std::max<LONG>(state.itemHeight, 1);
  LONG firstRow = (area.yTop - todo.yTop) / h;
  LONG lastRow = (area.yTop - 1 - todo.yBottom) / h;
  for (LONG row = firstRow; row <= lastRow; ++row) {
    std::int64_t index = static_cast<std::int64_t>(state.top) + row;
    if (index >= state.Count()) {
      // Below the last item: the list's background.
      RgbScope rgb(hps);
      RECTL rest{area.xLeft, area.yBottom, area.xRight, area.yTop - row * h};
      RECTL fill = RectIntersection(rest, todo);
      WinFillRect(hps, &fill, colors.back);
      break;
    }
    DrawOneItem(state, hps, static_cast<LONG>(index), ItemRect(state, static_cast<LONG>(index)), colors);
    if (state.destroyed) return;
  }
}

}  // namespace pm
