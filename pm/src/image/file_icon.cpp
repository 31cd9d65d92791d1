// WinLoadFileIcon and WinFreeFileIcon.
#include "dos/hostpath.h"
#include "image/icon_pointer.h"

#include <pm/gpi.h>
#include <pm/icon.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// No icon file of the sizes the decoders accept comes near this.
constexpr off_t kMaxIconFileBytes = off_t{32} << 20;

// The bytes of a regular file, or nothing. Opening does not wait: a name that
// turns out to be a pipe or a device is refused instead of blocking the loader.
std::vector<std::byte> ReadRegularFile(const std::string &path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  std::vector<std::byte> bytes;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxIconFileBytes) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  close(fd);
  return bytes;
}

}  // namespace

HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL) {
  if (pszFileName == nullptr || *pszFileName == '\0') return NULLHANDLE;
  const auto path = pm::MapHostPath(pszFileName);
  if (!path) return NULLHANDLE;
  return pm::PointerFromIconFile(ReadRegularFile(*path));
}

BOOL WinFreeFileIcon(HPOINTER hptr) { return WinDestroyPointer(hptr); }
