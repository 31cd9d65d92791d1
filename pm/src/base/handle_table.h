// Handle tables: every platform handle is a 32-bit value made of a kind, a
// generation and a slot index, so that a stale or foreign handle is refused
// instead of reaching freed memory. Objects live behind unique_ptr, so their
// addresses stay put while the table grows.
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pm {

// The top four bits of a handle tell its kind; no valid handle is below 0x10000000,
// so none collides with HWND_DESKTOP, HWND_OBJECT and the like.
enum class HandleKind : ULONG {
  Window = 1,
  Queue = 2,
  Anchor = 3,
  PresSpace = 4,
  DeviceContext = 5,
  Bitmap = 6,
  Pointer = 7,
  Accel = 8,
  Help = 9,
  Menu = 10,
  Timer = 11,
};

template <typename T, HandleKind Kind>
class HandleTable {
 public:
  static constexpr ULONG kIndexBits = 20;
  static constexpr ULONG kIndexMask = (1u << kIndexBits) - 1;
  static constexpr ULONG kGenerationMask = 0xFF;

  // Stores the object and returns its new handle, or NULLHANDLE when the table is full.
  LHANDLE Add(std::unique_ptr<T> object) {
    std::lock_guard lock(mutex_);
    ULONG index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kIndexMask) return NULLHANDLE;
      slots_.push_back(Slot{});
      index = static_cast<ULONG>(slots_.size() - 1);
    }
    Slot &slot = slots_[index];
    slot.object = std::move(object);
    return Compose(index, slot.generation);
  }

  // The object of a live handle of this kind, or nullptr.
  T *Find(LHANDLE handle) const {
    std::lock_guard lock(mutex_);
    const Slot *slot = SlotOf(handle);
    return slot ? slot->object.get() : nullptr;
  }

  // Calls visit(object) under the table's lock, so that another thread cannot
  // remove the object meanwhile; false when the handle is not live. visit must
  // be short and must not use this table.
  template <typename Fn>
  bool Visit(LHANDLE handle, Fn &&visit) const {
    std::lock_guard lock(mutex_);
    const Slot *slot = SlotOf(handle);
    if (!slot) return false;
    visit(*slot->object);
    return true;
  }

  // Releases the object; later lookups of the handle fail. Returns the object
  // so that the caller can finish it outside the lock.
  std::unique_ptr<T> Remove(LHANDLE handle) {
    std::lock_guard lock(mutex_);
    Slot *slot = const_cast<Slot *>(SlotOf(handle));
    if (!slot) return nullptr;
    std::unique_ptr<T> object = std::move(slot->object);
    slot->generation = (slot->generation + 1) & kGenerationMask;
    free_.push_back(Index(handle));
    return object;
  }

  static bool IsKind(LHANDLE handle) { return (handle >> 28) == static_cast<ULONG>(Kind); }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    ULONG generation = 0;
  };

  static ULONG Index(LHANDLE h) { return h & kIndexMask; }
  static ULONG Generation(LHANDLE h) { return (h >> kIndexBits) & kGenerationMask; }
  static LHANDLE Compose(ULONG index, ULONG generation) {
    return (static_cast<ULONG>(Kind) << 28) | (generation << kIndexBits) | index;
  }

  const Slot *SlotOf(LHANDLE handle) const {
    if (!IsKind(handle)) return nullptr;
    ULONG index = Index(handle);
    if (index >= slots_.size()) return nullptr;
    const Slot &slot = slots_[index];
    if (!slot.object || slot.generation != Generation(handle)) return nullptr;
    return &slot;
  }

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::vector<ULONG> free_;
};

}  // namespace pm
