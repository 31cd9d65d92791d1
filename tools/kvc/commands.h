// The commands of kvc and what they share on their command lines.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace kvc {

struct Command {
  const char *name;
  int (*run)(int argc, char **argv);  // the arguments after the command word
  const char *usage;                  // the arguments, for the usage text
};

std::span<const Command> Commands();
const Command *FindCommand(const char *name);

// Prints the usage of the command (all commands for a null name).
void PrintUsage(std::FILE *out, const char *name);
// The usage on standard error; returns 2, the exit code of a usage error.
int UsageError(const char *name);

// The file names of a command line without options: "--" ends the options, any
// other argument beginning with "--" is refused; false also without files.
bool TakeFileArguments(int argc, char **argv, std::vector<std::string> *files);

}  // namespace kvc
