// kvc load [--dir DIR] [--screen WxH] [WORD...]: runs the notebook's loader
// as the program would, and prints what it tells the start-up dialog.
#pragma once

namespace kvc {

// Arguments after the command word. Returns 0 once the loader has completed,
// 2 on a usage error, 1 when the loader cannot be started.
int Load(int argc, char **argv);

}  // namespace kvc
