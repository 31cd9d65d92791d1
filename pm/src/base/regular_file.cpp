#include "base/regular_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

// Opens without waiting (a FIFO's open blocks until a writer comes) and checks
// what was opened, not what the name pointed at a moment before.
int OpenChecked(const std::string &hostPath, int extraFlags, std::uintmax_t maxBytes, struct stat *st) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags);
  if (fd < 0) return -1;
  int why = 0;
  if (::fstat(fd, st) != 0) why = errno;
  else if (S_ISDIR(st->st_mode)) why = EISDIR;
  else if (!S_ISREG(st->st_mode)) why = EINVAL;
  else if (st->st_size < 0 || static_cast<std::uintmax_t>(st->st_size) > maxBytes) why = EFBIG;
  if (why != 0) {
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

// Reads up to size bytes; the count read, or -1 on an error.
std::ptrdiff_t ReadUpTo(int fd, void *into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, static_cast<char *>(into) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

}  // namespace

int OpenRegularFile(const std::string &hostPath, std::uintmax_t maxBytes) {
  struct stat st {};
  const int fd = OpenChecked(hostPath, 0, maxBytes, &st);
  if (fd < 0) return -1;
  // Reads of a regular file never wait anyway; blocking mode keeps stdio plain.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::vector<std::byte>> ReadRegularFile(const std::string &hostPath, std::size_t maxBytes) {
  // read() of a regular file does not look at O_NONBLOCK, so the descriptor
  // stays as opened: three system calls less than OpenRegularFile, for every
  // icon file of a notebook.
  struct stat st {};
  const int fd = OpenChecked(hostPath, 0, maxBytes, &st);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::byte>> bytes;
  int why = ENODATA;
  if (st.st_size > 0) {
    bytes.emplace(static_cast<std::size_t>(st.st_size));
    const std::ptrdiff_t got = ReadUpTo(fd, bytes->data(), bytes->size());
    if (got < 0) why = errno;
    bytes->resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (bytes->empty()) bytes.reset();
  }
  ::close(fd);
  if (!bytes) errno = why;
  return bytes;
}

std::optional<std::string> ReadRegularText(const std::string &hostPath, std::size_t maxBytes, FileOwner owner) {
  struct stat st {};
  const int fd = OpenChecked(hostPath, owner == FileOwner::ThisUser ? O_NOFOLLOW : 0, maxBytes, &st);
  if (fd < 0) return std::nullopt;
  if (owner == FileOwner::ThisUser && st.st_uid != ::geteuid()) {
    ::close(fd);
    errno = EPERM;
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  const std::ptrdiff_t got = ReadUpTo(fd, text.data(), text.size());
  const int why = errno;
  ::close(fd);
  if (got < 0) {
    errno = why;
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(got));
  return text;
}

}  // namespace pm
