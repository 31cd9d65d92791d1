// Opening files whose names come from outside: the open never waits, only a
// regular file is kept, and a size limit is kept before anything is read, so a
// name that turns out to be a pipe, a device, a folder or an endless file
// cannot hang or flood its reader.
#pragma once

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

// Whose files a reader takes: caches are read only when they are the user's
// own, and not through a symbolic link.
enum class FileOwner { Anyone, ThisUser };

// The whole text of the regular file at hostPath, empty or of at most maxBytes
// bytes; nothing otherwise, errno set as by OpenRegularFile (EPERM for a file
// of another user's when only the user's own are taken, ELOOP for a link). A
// file that grows while it is read is read as long as it was when opened.
std::optional<std::string> ReadRegularText(const std::string &hostPath, std::size_t maxBytes,
                                           FileOwner owner = FileOwner::Anyone);

}  // namespace pm
