// The program file's own name, from which the loader takes StartupDir.
#pragma once

#include <pm/types.h>

// The full path of the real program file (directories and file name), or the
// empty string when the host cannot tell it. The string lives as long as the process.
PSZ pgmptr(void);
