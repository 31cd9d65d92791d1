#include "core/access_hook.h"

#include <atomic>
#include <thread>

namespace pm {

namespace {

std::atomic<AccessListener *> listener{nullptr};
std::atomic<std::thread::id> listenerThread{};

}  // namespace

void SetAccessListener(AccessListener *l) {
  listenerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  listener.store(l, std::memory_order_release);
}

bool AccessListening() { return listener.load(std::memory_order_acquire) != nullptr; }

void NotifyAccess(HWND hwnd, AccessChange change, LONG part) {
  AccessListener *l = listener.load(std::memory_order_acquire);
  if (!l || listenerThread.load(std::memory_order_relaxed) != std::this_thread::get_id()) return;
  l->Changed(hwnd, change, part);
}

}  // namespace pm
