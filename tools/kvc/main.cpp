// kvc: checks, dumps and converts the notebook's data files.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "dbcs/dbcs.h"
#include "about/about.h"

namespace {

extern "C" void IgnoreFileSizeSignal(int) {}

int Run(int argc, char **argv) {
  if (argc < 2) return kvc::UsageError(nullptr, "no command given");
  if (std::strcmp(argv[1], "--help") == 0) {
    kvc::PrintHelp(stdout);
    return 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    PrintVersion(stdout, "kvc");
    return 0;
  }
  const kvc::Command *command = kvc::FindCommand(argv[1]);
  if (command == nullptr) {
    std::string text = (argv[1][0] == '-' ? "unknown option '" : "unknown command '") + std::string(argv[1]) + "'";
    return kvc::UsageError(nullptr, text.c_str());
  }
  kvc::Arguments args(*command);
  if (int status = kvc::ParseArguments(*command, argc - 1, argv + 1, &args); status >= 0) return status;
  // Data files are split and compared by the characters of the process code page.
  initdbcs();
  return command->run(args);
}

}  // namespace

int main(int argc, char **argv) {
  // Past the file-size limit (ulimit -f) a write fails with EFBIG instead of
  // the signal ending kvc: the failure is reported, and a temporary output
  // file removed, as for a full disk. A handler, unlike SIG_IGN, is not
  // handed on to the programs kvc starts.
  struct sigaction fileSize {};
  fileSize.sa_handler = IgnoreFileSizeSignal;
  sigemptyset(&fileSize.sa_mask);
  ::sigaction(SIGXFSZ, &fileSize, nullptr);
  const int status = Run(argc, argv);
  // What was printed must have reached standard output: a full disk is a failure.
  if (!kvc::StandardOutputWritten()) return status != 0 ? status : 1;
  return status;
}
