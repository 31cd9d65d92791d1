// The commands of kvc and the one way their command lines are read: long
// options (--opt VALUE or --opt=VALUE, before or after the operands, "--"
// ending them) parsed by getopt_long from each command's table of options.
//
// A command is one file that defines its Command object and one row in the
// table of commands.cpp.
#pragma once

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kvc {

struct Command;

struct Option {
  const char *name;   // the long name, without "--"
  char letter;        // a short form such as 'o' for -o; 0 for none
  const char *value;  // the name of its value in the usage ("DIR"); null for a flag
  const char *help;   // one line for kvc COMMAND --help
  bool required = false;
};

// A parsed command line: the options given (the last value of each counts)
// and the operands in order.
class Arguments {
 public:
  explicit Arguments(const Command &command) : command_(&command) {}
  // A usage error of the command: see UsageError.
  int Refuse(const char *message) const;

  bool Has(const char *option) const { return values_.count(option) != 0; }
  // The value of an option that takes one; empty when it was not given.
  std::string Value(const char *option) const;
  const std::vector<std::string> &Operands() const { return operands_; }

  void Set(const std::string &option, std::string value) { values_[option] = std::move(value); }
  void AddOperand(std::string operand) { operands_.push_back(std::move(operand)); }

 private:
  const Command *command_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> operands_;
};

struct Command {
  const char *name;
  const char *summary;   // one line for kvc --help
  const char *operands;  // the operands in the usage, such as "FILE..."
  std::span<const Option> options;
  std::size_t minOperands;
  std::size_t maxOperands;  // SIZE_MAX: any number
  int (*run)(const Arguments &args);
};

std::span<const Command *const> Commands();
const Command *FindCommand(const char *name);

// Parses argv (argv[0] is the command word) by the command's options. Returns
// -1 when the command is to run with *args, else the exit status: 0 after
// printing the command's help, 2 after a usage error.
int ParseArguments(const Command &command, int argc, char **argv, Arguments *args);

// "usage: kvc NAME [options] OPERANDS" lines of one command, or of all for null.
void PrintUsage(std::FILE *out, const Command *command);
// kvc --help and kvc COMMAND --help.
void PrintHelp(std::FILE *out);
void PrintCommandHelp(std::FILE *out, const Command &command);
// Flushes standard output; false, after "kvc: cannot write standard output:
// <reason>" on standard error (said once), when anything printed did not
// reach it (a full disk, /dev/full).
bool StandardOutputWritten();

// "kvc: message" and the command's usage on standard error; returns 2, the
// exit status of a usage error. A null message prints the usage alone.
int UsageError(const Command *command, const char *message);

}  // namespace kvc
