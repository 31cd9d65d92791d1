#include <pm/dos.h>

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n > 0 && static_cast<std::size_t>(n) < sizeof buf) {
    std::string path(buf, static_cast<std::size_t>(n));
    // A program file replaced while it runs is shown with this mark; its
    // directory, where the program's data stands, is still the right one.
    constexpr std::string_view kDeleted = " (deleted)";
    struct stat st;
    if (path.ends_with(kDeleted) && ::stat(path.c_str(), &st) != 0) path.resize(path.size() - kDeleted.size());
    return path;
  }
  // Without /proc: the name the program was executed by, made absolute.
  const char *execfn = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
  if (execfn != nullptr && ::realpath(execfn, buf) != nullptr) return buf;
  return {};
}

}  // namespace

APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCH pch) {
  if (hmod != NULLHANDLE) return ERROR_INVALID_HANDLE;
  if (pch == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path = ProgramPath();
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  if (path.size() >= cbName) return ERROR_BAD_LENGTH;
  std::memcpy(pch, path.c_str(), path.size() + 1);
  return NO_ERROR;
}
