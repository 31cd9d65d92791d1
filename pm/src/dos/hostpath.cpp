#include "dos/hostpath.h"

#include <pm/dos.h>

#include "core/profile.h"
#include "dos/codepage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace pm {
namespace {

// Lead bytes of the process code page: a backslash or a capital letter that is
// the second byte of a double-byte character is neither a separator nor a letter.
const std::array<bool, 256> &LeadBytes() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    if (auto ranges = LeadByteRanges(ProcessCodePage()))
      for (auto [first, last] : *ranges)
        for (int b = first; b <= last; ++b) t[static_cast<std::size_t>(b)] = true;
    return t;
  }();
  return table;
}

std::string WithSlashes(std::string_view name) {
  const auto &lead = LeadBytes();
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
  const auto &lead = LeadBytes();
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

// Directory entries found by a case-blind look-up, keyed by directory and folded
// name. An entry is checked before use, so a renamed file is looked up again.
class CaseCache {
 public:
  std::optional<std::string> Find(const std::string &dir, std::string_view component) {
    std::string key = dir + '\0' + Folded(component);
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) {
      if (Exists(Join(dir, it->second))) return it->second;
      entries_.erase(it);
    }
    std::optional<std::string> found = Scan(dir, Folded(component));
    if (found) {
      if (entries_.size() >= kMaxEntries) entries_.clear();
      entries_.emplace(std::move(key), *found);
    }
    return found;
  }

  static std::string Join(const std::string &dir, const std::string &name) {
    return dir.empty() ? name : dir + name;
  }

 private:
  static constexpr std::size_t kMaxEntries = 4096;

  // The first matching entry in byte order, so the choice among names that
  // differ only in case does not depend on the order of the directory.
  static std::optional<std::string> Scan(const std::string &dir, const std::string &folded) {
    DIR *d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (dirent *e = ::readdir(d)) {
      std::string_view name = e->d_name;
      if (name.size() != folded.size() || Folded(name) != folded) continue;
      if (!best || name < *best) best = std::string(name);
    }
    ::closedir(d);
    return best;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::string> entries_;
};

CaseCache &Cache() {
  static CaseCache cache;
  return cache;
}

std::string MatchCase(const std::string &path) {
  if (path.empty() || Exists(path)) return path;
  std::vector<std::string_view> parts;
  std::string_view rest = path;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
  }
  std::string dir = path.front() == '/' ? "/" : "";
  std::size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string exact = dir + std::string(parts[i]);
    std::string next;
    if (parts[i] == "." || parts[i] == ".." || Exists(exact)) {
      next = exact;
    } else if (auto found = Cache().Find(dir, parts[i])) {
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
