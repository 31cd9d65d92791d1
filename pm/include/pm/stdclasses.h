// The frame window class, of which dialogs are made, and its control data.
// Standard classes are named "#n" as dialog templates name them; each
// control's header names its own, and all of them are registered once per
// process, when the first anchor block is made.
#pragma once

#include <pm/types.h>

inline constexpr PCSZ WC_FRAME = "#1";

// The control data of a frame window: which frame controls it creates
// (FCF_* flags) and the module and id of its resources.
struct FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  USHORT idResources;
};
using PFRAMECDATA = FRAMECDATA *;
