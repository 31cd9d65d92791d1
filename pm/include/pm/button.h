// The push button control (WC_BUTTON).
#pragma once

#include <pm/types.h>
#include <pm/win.h>  // the CMDSRC_ values of the button's WM_COMMAND

inline constexpr PCSZ WC_BUTTON = "#3";

inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
inline constexpr ULONG BS_RADIOBUTTON = 0x0003;
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
inline constexpr ULONG BS_HELP = 0x0100;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// Messages. BM_CLICK presses the button as the user would; BM_SETHILITE
// (mp1 TRUE/FALSE) shows it pressed or not and answers the previous state;
// BM_SETDEFAULT (mp1 TRUE/FALSE) gives or takes the default look.
inline constexpr ULONG BM_CLICK = 0x0120;
inline constexpr ULONG BM_QUERYHILITE = 0x0122;
inline constexpr ULONG BM_SETHILITE = 0x0123;
inline constexpr ULONG BM_SETDEFAULT = 0x0126;

// Notification codes of WM_CONTROL from buttons.
inline constexpr USHORT BN_CLICKED = 1;
inline constexpr USHORT BN_DBLCLICKED = 2;
