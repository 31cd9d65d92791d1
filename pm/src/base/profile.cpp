#include "base/profile.h"

#include <pm/prf.h>

#include "base/profile_ini.h"
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <mutex>

namespace pm {
namespace {

const char *NonEmptyEnv(const char *name) {
  const char *v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

// What identifies one version of a file, so that an edited profile is read again.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  // No real file has size -1, so a default stamp matches none.
  off_t size = -1;
  timespec mtime{};
  bool operator==(const FileStamp &o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

std::optional<FileStamp> StampOf(const std::string &path) {
  struct stat st;
  // Refusing anything but a regular file keeps directories out, and also pipes, whose opening
  // could block.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct CachedProfile {
  FileStamp stamp;
  IniFile ini;
};

std::mutex cacheMutex;
std::map<std::string, CachedProfile> cache;

std::optional<std::string> LookUp(const std::string &path, std::string_view app, std::string_view key) {
  std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return std::nullopt;
  std::lock_guard lock(cacheMutex);
  auto it = cache.find(path);
  if (it == cache.end() || !(it->second.stamp == *stamp)) {
    std::optional<std::string> text = ReadRegularText(path, kProfileMaxSize);
    if (!text) return std::nullopt;
    it = cache.insert_or_assign(path, CachedProfile{*stamp, IniFile::Parse(*text)}).first;
  }
  std::optional<std::string_view> value = it->second.ini.Find(app, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

}  // namespace

std::string UserProfilePath() {
  if (const char *p = NonEmptyEnv("PM_USER_INI")) return p;
  if (const char *xdg = NonEmptyEnv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::string(xdg) + "/kliv/user.ini";
  if (const char *home = NonEmptyEnv("HOME")) return std::string(home) + "/.config/kliv/user.ini";
  return {};
}

std::string SystemProfilePath() {
  if (const char *p = NonEmptyEnv("PM_SYSTEM_INI")) return p;
  // The first folder along XDG_CONFIG_DIRS that holds one; relative entries do not count.
  const char *dirs = NonEmptyEnv("XDG_CONFIG_DIRS");
  std::string_view rest = dirs != nullptr ? dirs : "/etc/xdg";
  std::string first;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    std::string path = std::string(dir) + "/kliv/system.ini";
    // With "/a:rel:/b" and a profile only under /b, /a is remembered, rel is skipped and the /b
    // path is returned. With no profile in either, the result is the /a path.
    if (StampOf(path)) return path;
    if (first.empty()) first = std::move(path);
  }
  return first.empty() ? "/etc/xdg/kliv/system.ini" : first;
}

std::optional<std::string> QueryProfileString(HINI hini, std::string_view app, std::string_view key) {
  if (hini == HINI_PROFILE || hini == HINI_USERPROFILE) {
    // An entry with an empty value counts as found and hides the system one. After a miss,
    // HINI_PROFILE goes on to the system profile, while HINI_USERPROFILE fails the next test and
    // gives nothing.
    if (auto v = LookUp(UserProfilePath(), app, key)) return v;
  }
  if (hini == HINI_PROFILE || hini == HINI_SYSTEMPROFILE) return LookUp(SystemProfilePath(), app, key);
  return std::nullopt;
}

}  // namespace pm

LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
  // Must come before the query, since a string_view cannot be built from a null pointer.
  if (pszApp == nullptr || pszKey == nullptr) return sDefault;
  std::optional<std::string> value = pm::QueryProfileString(hini, pszApp, pszKey);
  if (!value) return sDefault;
  // Like the C library's conversion, digits after an optional sign count and
  // whatever follows them is ignored; a value without digits is no number.
  std::string_view s = *value;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::uint32_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end == s.data()) return sDefault;
  // The negative range reaches one further: "-2147483648" is accepted, while "2147483648" gives
  // the default. The negation below is done in 64 bits because that magnitude does not fit a
  // positive LONG.
  const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  if (magnitude > limit) return sDefault;
  return negative ? static_cast<LONG>(-static_cast<std::int64_t>(magnitude)) : static_cast<LONG>(magnitude);
}
