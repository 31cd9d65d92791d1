// Profiles: named values in applications (sections) of the user and system profiles.
#pragma once

#include <pm/types.h>

// The integer value of pszKey in application pszApp, or sDefault when the key
// is missing or its value does not begin with a number that fits in a LONG.
// HINI_PROFILE searches the user profile, then the system profile.
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);
