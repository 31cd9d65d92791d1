// Opening files whose names come from outside: the open never waits, and only a
// regular file is kept, so a name that turns out to be a pipe, a device or a
// folder cannot hang or flood its reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// A descriptor for reading the regular file at hostPath, or -1 with errno set:
// EISDIR for a folder, EINVAL for a pipe, socket or device.
int OpenRegularFile(const std::string &hostPath);

// The bytes of the regular file at hostPath when it holds 1 to maxBytes of
// them; nothing otherwise.
std::optional<std::vector<std::byte>> ReadRegularFile(const std::string &hostPath, std::size_t maxBytes);

}  // namespace pm
