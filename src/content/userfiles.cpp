#include "content/userfiles.h"

#include <pm/dos.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The base folder of XDG_<variable>, else HOME with the fallback behind it.
std::string BaseFolder(const char *variable, const char *fallback) {
  std::string base;
  if (const char *value = std::getenv(variable); value != nullptr && value[0] == '/') {
    base = value;
  } else if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + fallback;
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

std::string Normal(const std::string &path) {
  std::error_code ec;
  std::string normal = std::filesystem::absolute(path, ec).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Whether a folder at this place belongs with the user's own files.
bool UnderUserBase(const std::string &normal) {
  static constexpr struct {
    const char *variable, *fallback;
  } kBases[] = {
      {"XDG_CONFIG_HOME", "/.config"},
      {"XDG_CACHE_HOME", "/.cache"},
      {"XDG_STATE_HOME", "/.local/state"},
      {"XDG_DATA_HOME", "/.local/share"},
  };
  for (const auto &b : kBases) {
    const std::string base = BaseFolder(b.variable, b.fallback);
    if (base.empty() || base == "/") continue;
    if (normal == base || (normal.size() > base.size() && normal.starts_with(base) && normal[base.size()] == '/'))
      return true;
  }
  return false;
}

bool IsFolder(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string UserFolderPath(UserFolder folder) {
  std::string base;
  switch (folder) {
    case UserFolder::Config:
      base = BaseFolder("XDG_CONFIG_HOME", "/.config");
      break;
    case UserFolder::Cache:
      base = BaseFolder("XDG_CACHE_HOME", "/.cache");
      break;
    case UserFolder::State:
      base = BaseFolder("XDG_STATE_HOME", "/.local/state");
      break;
  }
  if (base.empty()) return {};
  return base == "/" ? "/kliv" : base + "/kliv";
}

bool SnapshotRun() {
  const char *snapshot = std::getenv("PM_SNAPSHOT");
  return snapshot != nullptr && *snapshot != '\0';
}

bool MakeFolders(const std::string &dir) {
  if (dir.empty()) {
    errno = ENOENT;
    return false;
  }
  for (std::size_t slash = dir.find_first_not_of('/');; ++slash) {
    slash = dir.find('/', slash);
    const std::string part = dir.substr(0, slash);
    const mode_t mode = UnderUserBase(Normal(part)) ? 0700 : 0777;
    if (::mkdir(part.c_str(), mode) != 0) {
      const int why = errno;
      if (!IsFolder(part)) {
        errno = why == EEXIST ? ENOTDIR : why;
        return false;
      }
    }
    slash = dir.find_first_not_of('/', slash);
    if (slash == std::string::npos) return true;
  }
}

bool WriteFileAtomically(const std::string &path, std::string_view bytes, std::string *error) {
  auto fail = [error](int why) {
    if (error != nullptr) *error = std::strerror(why);
    return false;
  };
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash + 1 == path.size()) return fail(EISDIR);
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return fail(errno);

  std::string pattern = path + ".tmpXXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  // The temporary file is private to the user, and so stays the file it becomes.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(errno);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int why = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errno;
  }
  if (ok && ::rename(temp.data(), path.c_str()) != 0) {
    ok = false;
    why = errno;
  }
  if (!ok) {
    ::unlink(temp.data());
    return fail(why);
  }
  return true;
}

std::optional<std::string> ReadFileCapped(const std::string &path, std::size_t maxBytes) {
  std::FILE *stream = DosOpenFileForReading(path.c_str(), "rb");
  if (stream == nullptr) return std::nullopt;
  std::optional<std::string> content;
  struct stat st {};
  int why = 0;
  if (::fstat(::fileno(stream), &st) != 0) {
    why = errno;
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    why = EFBIG;
  } else {
    // The file may grow between the look and the read: one byte over the cap tells.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
      done += std::fread(bytes.data() + done, 1, bytes.size() - done, stream);
      if (done < bytes.size() || bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    }
    if (std::ferror(stream) != 0) {
      why = EIO;
    } else if (done > maxBytes) {
      why = EFBIG;
    } else {
      bytes.resize(done);
      content = std::move(bytes);
    }
  }
  std::fclose(stream);
  if (!content) errno = why;
  return content;
}

std::string OneLineEscaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool edge = c == ' ' && (i == 0 || i + 1 == text.size());
    if (c < 0x20 || c == 0x7F || c == '\\' || edge) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::string> OneLineUnescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
    auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
    if (ec != std::errc() || end != text.data() + i + 4) return std::nullopt;
    out += static_cast<char>(value);
    i += 3;
  }
  return out;
}
