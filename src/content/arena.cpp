#include "content/arena.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kFirstChunk = 64 * 1024;
constexpr std::size_t kLargestChunk = 8 * 1024 * 1024;

}  // namespace

void *ModelArena::Alloc(std::size_t size) {
  void *p = Take(size, kAlign);
  std::memset(p, 0, size);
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
  return chunks_[current_].data.get() + start;
}

void ModelArena::NextChunk(std::size_t need) {
  std::size_t size = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
  size = std::max(size, need);
  chunks_.push_back(Chunk{std::make_unique_for_overwrite<unsigned char[]>(size), size});
  current_ = chunks_.size() - 1;
  used_ = 0;
}
