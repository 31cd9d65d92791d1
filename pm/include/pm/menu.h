// Menus: pull-down menus such as the system menu, and the title-bar button
// that opens one.
#pragma once

#include <pm/button.h>  // CMDSRC_MENU, the source of a menu's commands
#include <pm/types.h>

inline constexpr PCSZ WC_MENU = "#4";

// Menu styles: without a style a menu is a pull-down.
inline constexpr ULONG MS_TITLEBUTTON = 0x0002;

// Item styles.
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SYSCOMMAND = 0x0040;
inline constexpr USHORT MIS_HELP = 0x0080;
inline constexpr USHORT MIS_STATIC = 0x0100;

// Item attributes.
inline constexpr USHORT MIA_NODISMISS = 0x0020;
inline constexpr USHORT MIA_FRAMED = 0x1000;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIA_HILITED = 0x8000;

// Positions and answers.
inline constexpr SHORT MIT_END = -1;
inline constexpr SHORT MIT_NONE = -1;
inline constexpr SHORT MIT_MEMERROR = -1;
inline constexpr SHORT MIT_ERROR = -1;

// Menu messages.
inline constexpr ULONG MM_INSERTITEM = 0x0180;          // mp1 PMENUITEM, mp2 text: position or MIT_ERROR
inline constexpr ULONG MM_DELETEITEM = 0x0181;          // mp1 (id, fIncludeSubmenus): items left
inline constexpr ULONG MM_QUERYITEM = 0x0182;           // mp1 (id, fIncludeSubmenus), mp2 PMENUITEM: TRUE if found
inline constexpr ULONG MM_SETITEM = 0x0183;            // mp1 (0, fIncludeSubmenus), mp2 PMENUITEM: TRUE if found
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;      // the number of items
inline constexpr ULONG MM_STARTMENUMODE = 0x0185;       // mp1 (fShowSubmenu, fResumeMenu): opens by keyboard
inline constexpr ULONG MM_ENDMENUMODE = 0x0186;         // closes an open pull-down without a choice
inline constexpr ULONG MM_REMOVEITEM = 0x0188;          // like MM_DELETEITEM, the submenu is kept
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;       // mp1 (id, cchMax), mp2 buffer: bytes copied
inline constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
inline constexpr ULONG MM_SETITEMTEXT = 0x018E;         // mp1 id, mp2 text
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;  // mp1 (id, fIncludeSubmenus): position or MIT_NONE
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;  // mp1 position: id or MIT_ERROR
inline constexpr ULONG MM_QUERYITEMATTR = 0x0191;       // mp1 (id, fIncludeSubmenus), mp2 mask
inline constexpr ULONG MM_SETITEMATTR = 0x0192;         // mp1 (id, fIncludeSubmenus), mp2 (mask, data)
inline constexpr ULONG MM_ISITEMVALID = 0x0193;

struct MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
};
using PMENUITEM = MENUITEM *;
