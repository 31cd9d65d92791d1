// The notebook control: pages with major tabs, a binding, back pages, a
// status line and page buttons. The owner hears of page turns through
// WM_CONTROL with BKN_PAGESELECTED and a PAGESELECTNOTIFY record.
#pragma once

#include <pm/types.h>

inline constexpr PCSZ WC_NOTEBOOK = "#40";

// Styles. Without a binding style the binding is solid, without a status-text
// style the status text is left-aligned; tabs are square with left-aligned text.
inline constexpr ULONG BKS_BACKPAGESBR = 0x00000001;
inline constexpr ULONG BKS_MAJORTABRIGHT = 0x00000010;
inline constexpr ULONG BKS_SOLIDBIND = 0x00000000;
inline constexpr ULONG BKS_SPIRALBIND = 0x00000400;
inline constexpr ULONG BKS_STATUSTEXTLEFT = 0x00000000;
inline constexpr ULONG BKS_STATUSTEXTRIGHT = 0x00001000;
inline constexpr ULONG BKS_STATUSTEXTCENTER = 0x00002000;

// Messages. Page ids are the 32-bit values BKM_INSERTPAGE answers, never 0.
inline constexpr ULONG BKM_CALCPAGERECT = 0x0353;
inline constexpr ULONG BKM_INSERTPAGE = 0x0355;
inline constexpr ULONG BKM_TURNTOPAGE = 0x0357;
inline constexpr ULONG BKM_QUERYPAGECOUNT = 0x0358;
inline constexpr ULONG BKM_QUERYPAGEID = 0x0359;
inline constexpr ULONG BKM_QUERYPAGEDATA = 0x035A;
inline constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x035B;
inline constexpr ULONG BKM_QUERYTABTEXT = 0x035D;
inline constexpr ULONG BKM_SETDIMENSIONS = 0x035E;
inline constexpr ULONG BKM_SETPAGEDATA = 0x035F;
inline constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0360;
inline constexpr ULONG BKM_SETSTATUSLINETEXT = 0x0361;
inline constexpr ULONG BKM_SETTABTEXT = 0x0363;
inline constexpr ULONG BKM_SETNOTEBOOKCOLORS = 0x0364;
inline constexpr ULONG BKM_QUERYSTATUSLINETEXT = 0x0366;

// Notification code of WM_CONTROL (high word of mp1; mp2 a PAGESELECTNOTIFY).
inline constexpr USHORT BKN_PAGESELECTED = 130;

// Page styles (low word of BKM_INSERTPAGE's mp2).
inline constexpr USHORT BKA_STATUSTEXTON = 0x0001;
inline constexpr USHORT BKA_MAJOR = 0x0040;
inline constexpr USHORT BKA_MINOR = 0x0080;
inline constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;

// Positions: where BKM_INSERTPAGE puts a page (high word of mp2) and which
// page BKM_QUERYPAGEID answers (low word of mp2; the high word BKA_MAJOR or
// BKA_MINOR limits the search to such pages, 0 takes any).
inline constexpr USHORT BKA_LAST = 0x0002;
inline constexpr USHORT BKA_FIRST = 0x0004;
inline constexpr USHORT BKA_NEXT = 0x0008;
inline constexpr USHORT BKA_PREV = 0x0010;
inline constexpr USHORT BKA_TOP = 0x0020;
// BKM_QUERYPAGECOUNT: the pages from mp1's page (the first with 0) to the end.
inline constexpr USHORT BKA_END = 0x0400;

// BKM_SETDIMENSIONS: mp1 width (low word) and height (high word) in pels.
inline constexpr USHORT BKA_MAJORTAB = 0x0001;
inline constexpr USHORT BKA_MINORTAB = 0x0002;
inline constexpr USHORT BKA_PAGEBUTTON = 0x0004;

// BKM_SETNOTEBOOKCOLORS: mp1 the colour, mp2 which. The ...INDEX forms take a
// colour index or system colour, the others an RGB value.
inline constexpr ULONG BKA_BACKGROUNDPAGECOLORINDEX = 1;
inline constexpr ULONG BKA_BACKGROUNDPAGECOLOR = 2;
inline constexpr ULONG BKA_BACKGROUNDMAJORCOLORINDEX = 3;
inline constexpr ULONG BKA_BACKGROUNDMAJORCOLOR = 4;

// The answer of a query given a page id the notebook does not hold or a
// position it does not know: -1, all bits set in the whole MRESULT so that it
// compares equal both as a pointer-sized value and through LONGFROMMR.
inline constexpr LONG BOOKERR_INVALID_PARAMETERS = -1;

// What BKN_PAGESELECTED points to: the page left (0 when there was none) and the new one.
struct PAGESELECTNOTIFY {
  HWND hwndBook;
  ULONG ulPageIdCur;
  ULONG ulPageIdNew;
};
using PPAGESELECTNOTIFY = PAGESELECTNOTIFY *;

// BKM_QUERYTABTEXT and BKM_QUERYSTATUSLINETEXT (mp1 the page, mp2 this record)
// copy at most textLen - 1 bytes and a zero into pString and answer the length
// of the whole text; with pString null they answer the length only.
struct BOOKTEXT {
  PSZ pString;
  ULONG textLen;
};
using PBOOKTEXT = BOOKTEXT *;
