// The list box control: a scrollable list of text items, each with a
// pointer-sized item handle, drawn by the list box or by its owner.
#pragma once

#include <pm/types.h>

#include <cstdint>

// The class of list boxes, as dialog templates name it.
inline constexpr PCSZ WC_LISTBOX = "#7";

// List box styles (low half of the window style).
inline constexpr ULONG LS_MULTIPLESEL = 0x00000001;
inline constexpr ULONG LS_OWNERDRAW = 0x00000002;
inline constexpr ULONG LS_NOADJUSTPOS = 0x00000004;
inline constexpr ULONG LS_HORZSCROLL = 0x00000008;

// Messages. Indexes travel in the first parameter; the 16-bit forms of the
// LIT_* values (0xFFFF, 0xFFFE, 0xFFFD) mean the same as the 32-bit ones.
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
inline constexpr ULONG LM_INSERTITEM = 0x0161;       // mp1 index or LIT_*, mp2 text; answers the index
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;      // mp1 index
inline constexpr ULONG LM_DELETEITEM = 0x0163;       // mp1 index; answers the items left
inline constexpr ULONG LM_SELECTITEM = 0x0164;       // mp1 index or LIT_NONE, mp2 TRUE/FALSE
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;   // mp1 LIT_FIRST or the index to search after
inline constexpr ULONG LM_SETITEMTEXT = 0x0166;      // mp1 index, mp2 text
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0168;    // mp1 (index, buffer size), mp2 buffer
inline constexpr ULONG LM_SETITEMHANDLE = 0x0169;    // mp1 index, mp2 handle
inline constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;  // mp1 index; answers the handle
inline constexpr ULONG LM_SETITEMHEIGHT = 0x016C;    // mp1 height in pels
inline constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
inline constexpr ULONG LM_DELETEALL = 0x016E;

// Positions and answers.
inline constexpr LONG LIT_END = -1;
inline constexpr LONG LIT_SORTASCENDING = -2;
inline constexpr LONG LIT_SORTDESCENDING = -3;
inline constexpr LONG LIT_FIRST = -1;
inline constexpr LONG LIT_NONE = -1;
inline constexpr LONG LIT_MEMERROR = -2;
inline constexpr LONG LIT_ERROR = -3;

// Notification codes, the high half of WM_CONTROL's first parameter (the low
// half is the list box's id, the second parameter its window).
inline constexpr USHORT LN_SELECT = 1;
inline constexpr USHORT LN_SETFOCUS = 2;
inline constexpr USHORT LN_KILLFOCUS = 3;
inline constexpr USHORT LN_SCROLL = 4;
inline constexpr USHORT LN_ENTER = 5;

// What an owner-drawn list box sends with WM_DRAWITEM (mp1 the list box id,
// mp2 this record). hps draws in the list box in its font, clipped to rclItem.
// An owner that answers TRUE has drawn the item; when fsState is still
// nonzero on return, the list box then inverts the rclItem it finds in the
// record to show the selection. An owner that draws the selection itself
// clears fsState or moves rclItem out of the list box. FALSE: the list box
// draws the item text and its selection itself.
struct OWNERITEM {
  HWND hwnd;
  HPS hps;
  ULONG fsState;         // nonzero: the item is selected
  ULONG fsAttribute;
  ULONG fsStateOld;      // the selection as the item showed it until now
  ULONG fsAttributeOld;
  RECTL rclItem;         // list box coordinates
  LONG idItem;           // the item's index
  std::uintptr_t hItem;  // the item handle (pointer-sized)
};
using POWNERITEM = OWNERITEM *;

// WM_MEASUREITEM (mp1 the list box id, mp2 the index of an item) is sent
// once to the owner of an owner-drawn list box, which answers the item
// height in pels in the low 16 bits and the widest item's width in the high
// 16 bits (used with LS_HORZSCROLL). An answer of 0 keeps the font's height.
