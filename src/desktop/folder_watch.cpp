#include "desktop/folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>

namespace desktop {

namespace {

constexpr uint32_t FOLDER_EVENTS = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool IsFolder(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder, or where it would be made: its nearest parent that is there.
std::string Watchable(std::string path) {
  while (!path.empty() && !IsFolder(path)) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
  return path;
}

// Reads away every event waiting; false when nothing was there.
bool Drain(int fd) {
  alignas(inotify_event) char buffer[16384];
  bool any = false;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return any;
    any = true;
  }
}

}  // namespace

FolderWatch::FolderWatch(Folders folders, Changed changed, int quietMs, int maxMs)
    : folders_(std::move(folders)), changed_(std::move(changed)), quietMs_(quietMs), maxMs_(maxMs) {
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  if (::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(inotify_);
    inotify_ = -1;
    return;
  }
  Arm();
  thread_ = std::thread([this] { Run(); });
}

FolderWatch::~FolderWatch() {
  if (thread_.joinable()) {
    const char c = 0;
    (void)::write(stop_[1], &c, 1);
    thread_.join();
  }
  for (int fd : {inotify_, stop_[0], stop_[1]})
    if (fd >= 0) ::close(fd);
}

void FolderWatch::Arm() {
  for (int wd : watches_) ::inotify_rm_watch(inotify_, wd);
  watches_.clear();
  std::set<std::string> armed;
  for (const std::string &folder : folders_()) {
    const std::string place = Watchable(folder);
    if (place.empty() || !armed.insert(place).second) continue;
    const int wd = ::inotify_add_watch(inotify_, place.c_str(), FOLDER_EVENTS);
    if (wd >= 0) watches_.push_back(wd);
  }
}

void FolderWatch::Run() {
  using Clock = std::chrono::steady_clock;
  pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    if (!Drain(inotify_)) continue;
    // A burst: gather what follows until it is quiet, or for maxMs at most.
    const Clock::time_point first = Clock::now();
    for (;;) {
      const auto left = std::chrono::milliseconds(maxMs_) - (Clock::now() - first);
      if (left <= Clock::duration::zero()) break;
      const int wait = static_cast<int>(std::min<long long>(
          quietMs_, std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1));
      const int ready = ::poll(fds, 2, wait);
      if (ready > 0 && fds[1].revents != 0) return;
      if (ready <= 0 || !Drain(inotify_)) break;
    }
    Arm();
    Drain(inotify_);  // what re-arming itself reported
    changed_();
  }
}

}  // namespace desktop
