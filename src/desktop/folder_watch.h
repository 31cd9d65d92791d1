// Watches folders for changes to the files in them, and says so once a burst
// of changes is over. A folder that does not exist yet is watched through its
// nearest parent that does, so that it is noticed when it is made; after every
// burst the folders are asked for again and watched anew, so that a folder
// removed and made again, or a new folder below one, is still followed.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

class FolderWatch {
 public:
  using Folders = std::function<std::vector<std::string>()>;
  using Changed = std::function<void()>;

  // changed runs on the watch's own thread, never twice at once, at the end of
  // each burst: once no change came for quietMs, or maxMs after its first.
  FolderWatch(Folders folders, Changed changed, int quietMs = 150, int maxMs = 600);
  ~FolderWatch();
  FolderWatch(const FolderWatch &) = delete;
  FolderWatch &operator=(const FolderWatch &) = delete;

  // False when the host has no watches to give (inotify refused).
  bool Running() const { return thread_.joinable(); }

 private:
  void Arm();
  void Run();

  Folders folders_;
  Changed changed_;
  int quietMs_, maxMs_;
  int inotify_ = -1;
  int stop_[2] = {-1, -1};
  std::vector<int> watches_;
  std::thread thread_;
};

}  // namespace desktop
