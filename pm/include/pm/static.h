// The static control (WC_STATIC): text drawn with the WinDrawText alignment
// flags (DT_*) in its style, "~" marking mnemonics.
#pragma once

#include <pm/types.h>

inline constexpr PCSZ WC_STATIC = "#5";

inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG SS_BITMAP = 0x0004;
inline constexpr ULONG SS_FGNDRECT = 0x0005;
inline constexpr ULONG SS_HALFTONERECT = 0x0006;
inline constexpr ULONG SS_BKGNDRECT = 0x0007;
inline constexpr ULONG SS_FGNDFRAME = 0x0008;
inline constexpr ULONG SS_HALFTONEFRAME = 0x0009;
inline constexpr ULONG SS_BKGNDFRAME = 0x000A;

// The pointer an SS_ICON static shows, centred (mp1: the HPOINTER; the static
// does not own it); SM_QUERYHANDLE answers it.
inline constexpr ULONG SM_SETHANDLE = 0x0100;
inline constexpr ULONG SM_QUERYHANDLE = 0x0101;
