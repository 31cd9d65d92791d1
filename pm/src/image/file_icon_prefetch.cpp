#include "image/file_icon_prefetch.h"

#include <pm/icon.h>

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pm {

namespace {

// More workers than this gain nothing: reading and decoding a 40-pel icon
// costs a few microseconds, and the loader that takes them is one thread.
constexpr unsigned kMaxWorkers = 3;

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// The names in the order given; each is decoded by whichever thread claims it
// first: a worker going up the list from its end, or the loader asking for it
// from the front. Workers that started where the loader starts would be in
// step with it, and it would wait for every file; from the far end they meet
// it once, and on two processors the loader and one worker each decode half.
class Prefetch {
 public:
  ~Prefetch() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    for (std::thread &t : workers_) t.join();
  }

  void Start(std::vector<std::string> names, unsigned workers) {
    std::lock_guard lock(mutex_);
    for (std::string &name : names) {
      if (index_.count(name) != 0) continue;
      index_.emplace(name, items_.size());
      items_.push_back(Item{std::move(name), State::Waiting, nullptr});
    }
    if (running_ == 0) {
      for (std::thread &t : workers_) t.join();
      workers_.clear();
    }
    back_ = items_.size();
    while (running_ < workers) {
      ++running_;
      workers_.emplace_back([this] { Work(); });
    }
  }

  std::optional<std::unique_ptr<Pointer>> Take(const std::string &name) {
    std::unique_lock lock(mutex_);
    auto found = index_.find(name);
    if (found == index_.end()) return std::nullopt;
    Item &item = items_[found->second];
    if (item.state == State::Waiting) {
      item.state = State::Taken;
      index_.erase(found);
      lock.unlock();
      return PointerRecordFromFile(name);
    }
    done_.wait(lock, [&] { return item.state == State::Done; });
    item.state = State::Taken;
    std::unique_ptr<Pointer> record = std::move(item.record);
    index_.erase(name);
    return record;
  }

 private:
  enum class State { Waiting, Working, Done, Taken };
  struct Item {
    std::string name;
    State state;
    std::unique_ptr<Pointer> record;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      while (back_ > 0 && items_[back_ - 1].state != State::Waiting) --back_;
      if (stopping_ || back_ == 0) break;
      const std::size_t at = --back_;
      items_[at].state = State::Working;
      const std::string name = items_[at].name;
      lock.unlock();
      std::unique_ptr<Pointer> record = PointerRecordFromFile(name);
      lock.lock();
      items_[at].record = std::move(record);
      items_[at].state = State::Done;
      done_.notify_all();
    }
    // Decided under the lock, so a start that finds no worker running knows
    // that every one of them has finished its list.
    --running_;
  }

  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<Item> items_;  // items stay where they are as the list grows
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t back_ = 0;  // workers look below it for a waiting item
  unsigned running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // joined when none runs, or at the end
};

Prefetch &ThePrefetch() {
  static Prefetch prefetch;
  return prefetch;
}

}  // namespace

std::optional<std::unique_ptr<Pointer>> TakePrefetchedIcon(const std::string &name) { return ThePrefetch().Take(name); }

}  // namespace pm

void WinPrefetchFileIcons(const PCSZ *apszFileNames, ULONG cNames) {
  if (apszFileNames == nullptr || cNames == 0) return;
  const unsigned processors = pm::UsableProcessors();
  if (processors < 2) return;
  std::vector<std::string> names;
  names.reserve(cNames);
  for (ULONG i = 0; i < cNames; ++i)
    if (apszFileNames[i] != nullptr && *apszFileNames[i] != '\0') names.emplace_back(apszFileNames[i]);
  pm::ThePrefetch().Start(std::move(names), std::min(processors - 1, pm::kMaxWorkers));
}
