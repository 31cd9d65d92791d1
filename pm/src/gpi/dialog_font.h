// The character box of the default system and dialog font ("8.Helv" at the
// display's resolution), from which dialog units are derived: one horizontal
// unit is the average character width / 4, one vertical unit the height / 8.
// Thread-safe; computed once.
#pragma once

#include <pm/types.h>

namespace pm {

struct CharBox {
  LONG averageWidth;  // average character width in pels
  LONG height;        // maximum baseline extent in pels
};

// For a screen of the given size (the resolution depends on it).
CharBox DialogCharBox(LONG screenCx, LONG screenCy);

}  // namespace pm
