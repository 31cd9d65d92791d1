// What one list box keeps, and the geometry and drawing its procedure uses.
#pragma once

#include "controls/control_record.h"
#include "controls/scrollbar.h"

#include <pm/listbox.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pm {

struct ListBoxItem {
  std::string text;
  std::uintptr_t handle = 0;
  LONG width = -1;  // text width in pels, measured when first needed
};

enum class ListDrag { None, Select, Thumb, Arrow, Page };

struct ListBoxState : RecordLife {
  HWND hwnd = NULLHANDLE;
  USHORT id = 0;
  ULONG style = 0;
  std::vector<ListBoxItem> items;
  LONG top = 0;
  LONG selected = LIT_NONE;
  // The item whose selection is on the screen, for OWNERITEM.fsStateOld.
  LONG shownSelected = LIT_NONE;
  LONG itemHeight = 1;
  bool heightFixed = false;  // by the owner's measurement or LM_SETITEMHEIGHT
  LONG ownerWidth = 0;       // owner-drawn items: the widest, from WM_MEASUREITEM
  LONG xOffset = 0;          // horizontal scrolling, pels
  bool widthsKnown = true;
  LONG widest = 0;
  bool focused = false;

  ScrollBar vscroll{true};
  ScrollBar hscroll{false};
  // Mouse tracking while the capture is ours.
  ListDrag drag = ListDrag::None;
  bool dragVertical = true;
  ScrollPart pressed = ScrollPart::None;
  LONG grab = 0;  // thumb dragging: where along the thumb it was taken
  POINTL lastMouse{0, 0};
  LONG wheelRest = 0;  // the part of a wheel turn not scrolled yet, in rows x WHEEL_DELTA

  bool OwnerDraw() const { return (style & LS_OWNERDRAW) != 0; }
  bool HorzScroll() const { return (style & LS_HORZSCROLL) != 0; }
  LONG Count() const { return static_cast<LONG>(items.size()); }
};

// The record of a list box window, or nullptr.
ListBoxState *ListBoxOf(HWND hwnd);

// Posted for assistive technologies: makes item mp1 the selection and tells
// the owner LN_ENTER, as Enter on that item does.
inline constexpr ULONG kListActivateItem = 0x016F;

// Places the scroll bars and sets their ranges from the window's size.
void LayoutListBox(ListBoxState &state);
// Where the items are drawn, inside the border and beside the scroll bars.
RECTL ItemArea(const ListBoxState &state);
// Rows that fit whole (at least one).
LONG FullRows(const ListBoxState &state);
LONG MaxTop(const ListBoxState &state);
RECTL ItemRect(const ListBoxState &state, LONG index);
// The item under ptl, or LIT_NONE (also below the last item).
LONG ItemAtPoint(const ListBoxState &state, POINTL ptl);
// The text height of the list box's font.
LONG FontItemHeight(HWND hwnd);
// Measures the texts not measured yet (LS_HORZSCROLL only).
void MeasureWidths(ListBoxState &state);

// Draws what lies in rclPaint: border, scroll bars and the visible items only.
void PaintListBox(ListBoxState &state, HPS hps, const RECTL &rclPaint);

}  // namespace pm
