// Where the mouse pointer is on the desktop, as input last reported it.
// Posted messages are stamped with it. Any thread.
#pragma once

#include <pm/types.h>

namespace pm {

POINTL PointerPosition();
void SetPointerPosition(POINTL ptl);

}  // namespace pm
