#include "core/access_hook.h"

#include <atomic>
#include <thread>

namespace pm {

namespace {

std::atomic<AccessListener *> listener{nullptr};
std::atomic<std::thread::id> listenerThread{};
std::atomic<AccessKeyListener *> keyListener{nullptr};
std::atomic<std::thread::id> keyListenerThread{};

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

void SetAccessKeyListener(AccessKeyListener *l) {
  keyListenerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  keyListener.store(l, std::memory_order_release);
}

bool AccessKeysListened() { return keyListener.load(std::memory_order_acquire) != nullptr; }

bool AccessKeyTaken(const AccessKey &key) {
  AccessKeyListener *l = keyListener.load(std::memory_order_acquire);
  if (!l || keyListenerThread.load(std::memory_order_relaxed) != std::this_thread::get_id()) return false;
  return l->Key(key);
}

}  // namespace pm
