// The program file's own name, from which the loader takes StartupDir.
#pragma once

#include <pm/types.h>

// The full path of the real program file (directories and file name), or the
// empty string when the host cannot tell it. The string lives as long as the process.
PSZ pgmptr(void);

// From now on pgmptr gives path, as if the program file stood there: for the
// tools and tests that load a notebook from another directory. Call it before
// another thread asks pgmptr. FALSE, changing nothing, when path does not fit.
BOOL SetProgramFilePath(PCSZ path);
