// Opening files whose names come from outside: the open never waits, only a
// regular file is kept, and a size limit is kept before anything is read, so a
// name that turns out to be a pipe, a device, a folder or an endless file
// cannot hang or flood its reader.
#pragma once

#include <pm/host.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// A descriptor for reading the regular file at hostPath, or -1 with errno set:
// EISDIR for a folder, EINVAL for a pipe, socket or device, EFBIG for a file
// of more than maxBytes.
int OpenRegularFile(const std::string &hostPath, std::uintmax_t maxBytes = UINTMAX_MAX);

// The bytes of the regular file at hostPath when it holds 1 to maxBytes of
// them; nothing otherwise, errno set as by OpenRegularFile (ENODATA for an
// empty file).
std::optional<std::vector<std::byte>> ReadRegularFile(const std::string &hostPath, std::size_t maxBytes);

// ReadRegularText and FileOwner are public: <pm/host.h>.

}  // namespace pm
