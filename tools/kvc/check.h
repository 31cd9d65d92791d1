// kvc check FILE...: the faults of data files, one line each.
#pragma once

namespace kvc {

// Arguments after the command word. Prints each report as FILE:LINE: text;
// returns 0 without reports, 1 with any, 2 on a usage error or a file that
// cannot be opened.
int Check(int argc, char **argv);

}  // namespace kvc
