// The names of the standard window classes. A name of the form "#n" is what
// dialog templates use; every standard class is registered once per process,
// when the first anchor block is made.
#pragma once

#include <pm/types.h>

inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_NOTEBOOK = "#40";

// The control data of a frame window: which frame controls it creates
// (FCF_* flags) and the module and id of its resources.
struct FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  USHORT idResources;
};
using PFRAMECDATA = FRAMECDATA *;
