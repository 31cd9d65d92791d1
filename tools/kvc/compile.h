// kvc compile and kvc decompile: between the text and the binary form.
#pragma once

#include "content/globals.h"
#include "reports.h"

#include <pm/types.h>

#include <string>
#include <vector>

namespace kvc {

// kvc compile [--icons DIR] TEXTFILE... -o OUT.KV (arguments after the command word).
int Compile(int argc, char **argv);
// kvc decompile IN.KV -o OUT.DAT [--icons DIR]
int Decompile(int argc, char **argv);

// Reads the files in order into a fresh model as the loader does, after
// keeping the loader's defaults in *preset. Faults of text files are printed
// to standard error as warnings. Returns 0, or 2 after the message for a file
// that cannot be opened.
int ReadInputs(const std::vector<std::string> &files, ReportWindow &window, WINDOWDATA *preset);

// name for a message: control characters, which a file may hold in any
// string, are shown as '?' so that they cannot steer the terminal.
std::string Printable(PCSZ name);

// The file name under which decompile writes the icon of an ICON record named
// name: its base name, when that is one plain component (no separator, not
// "." or "..", no control characters).
bool SafeIconFileName(PCSZ name, std::string *file);

}  // namespace kvc
