#include "display/host_lost.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace pm {

void EndForLostHost(const char *host) {
  const std::string line = std::string(program_invocation_short_name) + ": the connection to " + host +
                           " was lost; ending\n";
  // Straight to the descriptor: the streams' buffers and locks may belong to another thread.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(1);
}

}  // namespace pm
