#include "core/pointer_pos.h"

#include <atomic>
#include <cstdint>

namespace pm {

namespace {

// Both coordinates in one word, so that a reader never sees half a move.
std::atomic<std::uint64_t> packed{0};

}  // namespace

POINTL PointerPosition() {
  std::uint64_t v = packed.load(std::memory_order_relaxed);
  return POINTL{static_cast<LONG>(static_cast<std::uint32_t>(v)), static_cast<LONG>(static_cast<std::uint32_t>(v >> 32))};
}

void SetPointerPosition(POINTL ptl) {
  std::uint64_t v = static_cast<std::uint32_t>(ptl.x) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ptl.y)) << 32);
  packed.store(v, std::memory_order_relaxed);
}

}  // namespace pm
