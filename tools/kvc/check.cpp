// kvc check FILE...: the faults of data files, each as FILE:LINE: message on
// standard error; exit 1 when there is any or a file cannot be opened.
#include <cstdint>
#include <cstdio>

#include "commands.h"
#include "readfiles.h"

namespace kvc {

namespace {

int RunCheck(const Arguments &args) {
  std::size_t faults = 0;
  const bool opened = ReadAndReport(args.Operands(), &faults);
  return ReadStatus(opened, faults);
}

}  // namespace

extern const Command CHECK_COMMAND = {
    "check", "reports the faults of data files as FILE:LINE: message; exit 1 when there are any",
    "FILE...", {}, 1, SIZE_MAX, RunCheck,
};

}  // namespace kvc
