// Finding a text macro by its tag without walking the macro list.
#pragma once

#include "content/globals.h"

// The first macro of the list that starts at pDefine whose tag equals tag
// exactly (case-sensitive), or null. Same answer as a walk from pDefine.
DEFINE_PTR FindMacro(DEFINE_PTR pDefine, PCSZ tag);
