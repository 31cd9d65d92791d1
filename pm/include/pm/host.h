// What the port adds for its host, for the application and the tools alike:
// reading a file whose name came from outside (the open never waits, only a
// regular file is read, and not past a size limit), and the rule by which a
// started program's C runtime splits its input string into arguments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Whose files a reader takes: caches are read only when they are the user's
// own, and not through a symbolic link.
enum class FileOwner { Anyone, ThisUser };

// The whole text of the regular file at hostPath, empty or of at most maxBytes
// bytes; nothing otherwise, errno set: EISDIR for a folder, EINVAL for a pipe,
// socket or device, EFBIG for a larger file, EPERM for a file of another
// user's when only the user's own are taken, ELOOP for a link then. A file
// that grows while it is read is read as long as it was when opened.
std::optional<std::string> ReadRegularText(const std::string &hostPath, std::size_t maxBytes,
                                           FileOwner owner = FileOwner::Anyone);

// The arguments a program started with inputs as its input string sees:
// blanks and tabs separate them, double quotes group and are removed, and a
// backslash escapes a quote as the C runtime has it; a double-byte character
// of the process code page stays whole.
std::vector<std::string> SplitProgramInputs(std::string_view inputs);

}  // namespace pm
