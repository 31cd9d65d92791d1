#include "content/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kFirstChunk = 64 * 1024;
constexpr std::size_t kLargestChunk = 8 * 1024 * 1024;
// From this size on a chunk is mapped with its pages present.
constexpr std::size_t kMappedChunk = 1024 * 1024;

}  // namespace

void ModelArena::Unmap::operator()(unsigned char *p) const { ::munmap(p, size); }

void *ModelArena::Alloc(std::size_t size) {
  void *p = Take(size, kAlign);
  if (!chunks_[current_].zeroed) std::memset(p, 0, size);
  return p;
}

char *ModelArena::AllocBytes(std::size_t size) { return static_cast<char *>(Take(size, 1)); }

void ModelArena::Clear() {
  chunks_.clear();
  current_ = 0;
  used_ = 0;
}

void *ModelArena::Take(std::size_t size, std::size_t align) {
  std::size_t start = (used_ + align - 1) & ~(align - 1);
  if (chunks_.empty() || start > chunks_[current_].size || chunks_[current_].size - start < size) {
    NextChunk(size);
    start = 0;
  }
  used_ = start + size;
  return chunks_[current_].data + start;
}

void ModelArena::NextChunk(std::size_t need) {
  std::size_t size = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
  size = std::max(size, need);
  Chunk chunk{std::unique_ptr<unsigned char[], Unmap>(nullptr, Unmap{size}), nullptr, nullptr, size, false};
  if (size >= kMappedChunk) {
    void *p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      // Large pages where the system gives them: a million entries then touch
      // a few dozen pages instead of tens of thousands.
      ::madvise(p, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
      ::madvise(p, size, MADV_POPULATE_WRITE);
#endif
      chunk.mapped.reset(static_cast<unsigned char *>(p));
      chunk.data = chunk.mapped.get();
      chunk.zeroed = true;
    }
  }
  if (chunk.data == nullptr) {
    chunk.allocated = std::make_unique_for_overwrite<unsigned char[]>(size);
    chunk.data = chunk.allocated.get();
  }
  chunks_.push_back(std::move(chunk));
  current_ = chunks_.size() - 1;
  used_ = 0;
}
