// An SDL key event as the host's keyboard names the key: the X keysym, the
// hardware key code and the modifier mask that X and xkb (under Wayland too)
// give, which is how assistive technologies bind their own commands.
#pragma once

#include <pm/types.h>

#include <SDL.h>

namespace pm {

struct HostKey {
  ULONG keySym = 0;    // 0 when the key has none we know
  USHORT keyCode = 0;  // 0 when not known
  ULONG state = 0;     // the modifiers held before the event, X's mask bits
};

// typed is the first character the press typed, where the host said (its
// text input), else 0.
HostKey SdlHostKey(const SDL_KeyboardEvent &e, ULONG typed);

}  // namespace pm
