#include "commands.h"

#include <cstdio>
#include <cstring>

#include "check.h"
#include "compile.h"
#include "dump.h"
#include "load.h"

namespace kvc {

namespace {

constexpr Command COMMANDS[] = {
    {"check", Check, "FILE..."},
    {"dump", Dump, "[--screen WxH] FILE..."},
    {"compile", Compile, "[--icons DIR] TEXTFILE... -o OUT.KV"},
    {"decompile", Decompile, "IN.KV -o OUT.DAT [--icons DIR]"},
    {"load", Load, "[--dir DIR] [--screen WxH] [WORD...]"},
};

}  // namespace

std::span<const Command> Commands() { return COMMANDS; }

const Command *FindCommand(const char *name) {
  for (const Command &command : COMMANDS) {
    if (std::strcmp(command.name, name) == 0) return &command;
  }
  return nullptr;
}

void PrintUsage(std::FILE *out, const char *name) {
  bool first = true;
  for (const Command &command : COMMANDS) {
    if (name != nullptr && std::strcmp(command.name, name) != 0) continue;
    std::fprintf(out, "%s kvc %s %s\n", first ? "usage:" : "      ", command.name, command.usage);
    first = false;
  }
}

int UsageError(const char *name) {
  PrintUsage(stderr, name);
  return 2;
}

bool TakeFileArguments(int argc, char **argv, std::vector<std::string> *files) {
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    if (options && std::strcmp(argv[i], "--") == 0) {
      options = false;
    } else if (options && std::strncmp(argv[i], "--", 2) == 0) {
      return false;
    } else {
      files->emplace_back(argv[i]);
    }
  }
  return !files->empty();
}

}  // namespace kvc
