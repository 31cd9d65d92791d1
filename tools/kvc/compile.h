// What kvc compile and kvc decompile share.
#pragma once

#include "content/globals.h"
#include "reports.h"

#include <pm/types.h>

#include <string>
#include <vector>

namespace kvc {

// kvc compile: the binary form of the text files written atomically to output
// ("-": standard output), icons looked for in iconDir first (may be empty).
// The command's exit status: also 1 when it wrote the file of inputs with faults.
int CompileFiles(const std::vector<std::string> &inputs, const std::string &iconDir, const std::string &output);

// name for a message: control characters, which a file may hold in any
// string, are shown as '?' so that they cannot steer the terminal.
std::string Printable(PCSZ name);

// The file name under which decompile writes the icon of an ICON record named
// name: its base name, when that is one plain component (no separator, not
// "." or "..", no control characters).
bool SafeIconFileName(PCSZ name, std::string *file);

}  // namespace kvc
