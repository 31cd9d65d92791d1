// The list box class, registered through WinRegisterClass like any class.
#pragma once

#include <pm/types.h>

namespace pm {

// Registers WC_LISTBOX; the dialog manager does it once per process before
// it creates controls. Any thread; registering again changes nothing.
BOOL RegisterListBoxClass(HAB hab);
// Tells assistive technologies what list boxes are (listbox_access.cpp).
void RegisterListBoxAccess();

}  // namespace pm
