#include "dos/hostpath.h"

#include <pm/dos.h>

#include "base/profile.h"
#include "dos/codepage.h"
#include "base/regular_file.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace pm {
namespace {

std::string WithSlashes(std::string_view name) {
  const auto &lead = ProcessLeadBytes();
  std::string out(name);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (lead[c]) {
      ++i;  // the trail byte stays as it is
    } else if (c == '\\') {
      out[i] = '/';
    }
  }
  return out;
}

std::string Folded(std::string_view s) {
  const auto &lead = ProcessLeadBytes();
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (lead[c]) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

bool Exists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Directory listings by folded name, for the case-blind look-up. A listing is
// used again while the directory is unchanged; one read while the directory
// had just been changed is read again, since a change within the same
// timestamp tick would not show.
struct DirLookup {
  bool dirExists;
  std::optional<std::string> name;  // the entry's name as it stands in the directory
};

class DirectoryIndex {
 public:
  DirLookup Find(const std::string &dir, std::string_view component) {
    const char *host = dir.empty() ? "." : dir.c_str();
    struct stat st;
    if (::stat(host, &st) != 0 || !S_ISDIR(st.st_mode)) return {false, std::nullopt};
    const std::string folded = Folded(component);
    std::lock_guard lock(mutex_);
    auto it = listings_.find(dir);
    if (it != listings_.end() && it->second.Current(st)) return {true, Lookup(it->second, folded)};
    std::optional<Listing> listing = Read(host, st);
    if (!listing) return {true, std::nullopt};
    if (listing->byFolded.size() > kMaxEntries) return {true, Lookup(*listing, folded)};  // too big to keep
    if (listings_.size() >= kMaxListings) listings_.clear();
    return {true, Lookup(listings_.insert_or_assign(dir, std::move(*listing)).first->second, folded)};
  }

 private:
  static constexpr std::size_t kMaxListings = 1024;
  static constexpr std::size_t kMaxEntries = 1 << 16;

  struct Listing {
    dev_t dev;
    ino_t ino;
    timespec mtime;
    bool settled;  // the directory had not changed for a while when it was read
    std::unordered_map<std::string, std::string> byFolded;

    bool Current(const struct stat &st) const {
      return settled && dev == st.st_dev && ino == st.st_ino && mtime.tv_sec == st.st_mtim.tv_sec &&
             mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
  };

  static std::optional<std::string> Lookup(const Listing &listing, const std::string &folded) {
    auto entry = listing.byFolded.find(folded);
    if (entry == listing.byFolded.end()) return std::nullopt;
    return entry->second;
  }

  // A change within the same timestamp tick as the listing would not show. File
  // times tick with the kernel's coarse clock, a few milliseconds; times without
  // a fraction may come from a file system that keeps whole seconds.
  static bool Settled(const timespec &mtime) {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    const std::int64_t age = (std::int64_t{now.tv_sec} - mtime.tv_sec) * 1000000000 + (now.tv_nsec - mtime.tv_nsec);
    return age > (mtime.tv_nsec == 0 ? std::int64_t{2000000000} : std::int64_t{50000000});
  }

  // Among names that differ only in case the first in byte order is taken, so
  // the choice does not depend on the order of the directory.
  static std::optional<Listing> Read(const char *host, const struct stat &st) {
    DIR *d = ::opendir(host);
    if (d == nullptr) return std::nullopt;
    Listing listing{st.st_dev, st.st_ino, st.st_mtim, Settled(st.st_mtim), {}};
    while (dirent *e = ::readdir(d)) {
      std::string name = e->d_name;
      auto [it, added] = listing.byFolded.try_emplace(Folded(name), name);
      if (!added && name < it->second) it->second = name;
    }
    ::closedir(d);
    return listing;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

DirectoryIndex &Index() {
  static DirectoryIndex index;
  return index;
}

std::string MatchCase(const std::string &path) {
  if (path.empty() || Exists(path)) return path;
  // Mostly the directory exists as written and only the last name differs or
  // is missing: that directory alone is looked at.
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash + 1 < path.size()) {
    std::string parent = path.substr(0, slash + 1);
    std::string_view last = std::string_view(path).substr(slash + 1);
    if (last != "." && last != "..") {
      DirLookup found = Index().Find(parent, last);
      if (found.dirExists) return parent + (found.name ? *found.name : std::string(last));
    }
  }
  std::vector<std::string_view> parts;
  std::string_view rest = path;
  while (!rest.empty()) {
    std::size_t end = rest.find('/');
    std::string_view part = rest.substr(0, end);
    if (!part.empty()) parts.push_back(part);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  std::string dir = path.front() == '/' ? "/" : "";
  std::size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string exact = dir + std::string(parts[i]);
    std::string next;
    if (parts[i] == "." || parts[i] == ".." || Exists(exact)) {
      next = exact;
    } else if (auto found = Index().Find(dir, parts[i]).name) {
      next = dir + *found;
    } else {
      break;
    }
    dir = next + '/';
  }
  // Components that could not be found stay as written.
  for (; i < parts.size(); ++i) dir += std::string(parts[i]) + '/';
  if (path.back() != '/' && dir.size() > 1) dir.pop_back();
  return dir;
}

}  // namespace

std::optional<std::string> MapHostPath(std::string_view name) {
  std::string path = WithSlashes(name);
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    char letter[2] = {static_cast<char>(path[0] & ~0x20), '\0'};
    std::optional<std::string> root = QueryProfileString(HINI_PROFILE, "PM_Drives", letter);
    if (!root || root->empty()) return std::nullopt;
    while (root->size() > 1 && root->back() == '/') root->pop_back();
    std::string_view tail = std::string_view(path).substr(2);
    while (!tail.empty() && tail.front() == '/') tail.remove_prefix(1);
    path = *root + (root->back() == '/' ? "" : "/") + std::string(tail);
  }
  return MatchCase(path);
}

}  // namespace pm

std::FILE *DosOpenStream(PCSZ name, PCSZ mode) {
  if (name == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  char cloexecMode[16];
  std::size_t len = std::strlen(mode);
  if (len == 0 || len + 2 > sizeof cloexecMode) {
    errno = EINVAL;
    return nullptr;
  }
  std::memcpy(cloexecMode, mode, len);
  if (std::strchr(mode, 'e') == nullptr) cloexecMode[len++] = 'e';
  cloexecMode[len] = '\0';
  std::optional<std::string> path = pm::MapHostPath(name);
  if (!path) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(path->c_str(), cloexecMode);
}

std::FILE *DosOpenFileForReading(PCSZ name, PCSZ mode) {
  if (name == nullptr || mode == nullptr || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)) {
    errno = EINVAL;
    return nullptr;
  }
  std::optional<std::string> path = pm::MapHostPath(name);
  if (!path) {
    errno = ENOENT;
    return nullptr;
  }
  const int fd = pm::OpenRegularFile(*path);
  if (fd < 0) return nullptr;
  std::FILE *stream = fdopen(fd, mode);
  if (stream == nullptr) {
    const int why = errno;
    close(fd);
    errno = why;
  }
  return stream;
}
