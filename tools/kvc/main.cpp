// kvc: checks, dumps and converts the notebook's data files.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "dbcs/dbcs.h"

int main(int argc, char **argv) {
  if (argc < 2) return kvc::UsageError(nullptr);
  if (std::strcmp(argv[1], "--help") == 0) {
    kvc::PrintUsage(stdout, nullptr);
    return 0;
  }
  const kvc::Command *command = kvc::FindCommand(argv[1]);
  if (command == nullptr) {
    std::fprintf(stderr, "kvc: unknown command '%s'\n", argv[1]);
    return kvc::UsageError(nullptr);
  }
  // Data files are split and compared by the characters of the process code page.
  initdbcs();
  return command->run(argc - 2, argv + 2);
}
