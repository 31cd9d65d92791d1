// Moved to the base module; kept so that code written against the old place still builds.
#pragma once

#include "base/profile_ini.h"
