/*
 * Finds a file by trying its name in each directory of a list, passed directly or held in an
 * environment variable, and returns its absolute path. DosSearchPath picks the list, Search builds
 * candidates in list order, ExistingFile maps and tests each one, and Absolute completes a
 * relative hit. The first match wins.
 */
#include <pm/dos.h>

#include "dos/hostpath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> ExistingFile(const std::string &name) {
  std::optional<std::string> path = pm::MapHostPath(name);
  struct stat st;
  if (!path || path->empty() || ::stat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return path;
}

// path must not be empty, since front() is read; ExistingFile turns empty paths away.
std::string Absolute(std::string path) {
  if (path.front() == '/') return path;
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string dir = cwd;
  return dir + (dir.back() == '/' ? "" : "/") + path;
}

std::optional<std::string> Search(std::string_view list, std::string_view filename, bool currentFirst) {
  if (currentFirst)
    if (auto found = ExistingFile(std::string(filename))) return found;
  // One semicolon makes colons part of the names: C:\A;D:\B splits into C:\A and D:\B, while
  // /bin:/opt splits at the colon.
  const char separator = list.find(';') != std::string_view::npos ? ';' : ':';
  while (!list.empty()) {
    std::size_t end = list.find(separator);
    std::string_view dir = list.substr(0, end);
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    if (dir.empty()) continue;
    std::string name(dir);
    if (name.back() != '/' && name.back() != '\\') name += '/';
    name += filename;
    if (auto found = ExistingFile(name)) return found;
  }
  return std::nullopt;
}

}  // namespace

APIRET DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf, ULONG cbBuf) {
  if (pszPathOrName == nullptr || pszFilename == nullptr || pBuf == nullptr) return ERROR_INVALID_PARAMETER;
  if (cbBuf == 0) return ERROR_BUFFER_OVERFLOW;
  // Errors from here on leave an empty string.
  pBuf[0] = 0;
  const char *list = pszPathOrName;
  if (flag & SEARCH_ENVIRONMENT) {
    list = std::getenv(pszPathOrName);
    if (list == nullptr) return ERROR_ENVVAR_NOT_FOUND;
  }
  std::optional<std::string> found = Search(list, pszFilename, (flag & SEARCH_CUR_DIRECTORY) != 0);
  if (!found) return ERROR_FILE_NOT_FOUND;
  std::string full = Absolute(std::move(*found));
  // The closing zero needs room too: 10 characters take a cbBuf of 11.
  if (full.size() >= cbBuf) return ERROR_BUFFER_OVERFLOW;
  std::memcpy(pBuf, full.c_str(), full.size() + 1);
  return NO_ERROR;
}
