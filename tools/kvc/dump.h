// kvc dump [--screen WxH] FILE...: the model the loader would build, as JSON.
#pragma once

namespace kvc {

// Arguments after the command word. Returns 0, or 2 on a usage error or a file
// that cannot be opened (the JSON is printed all the same).
int Dump(int argc, char **argv);

}  // namespace kvc
