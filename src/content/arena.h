// The storage of one content model: records and strings are taken from chunks
// that grow with the model and are all let go together, so a million entries
// cost a few dozen allocations and nothing is freed on its own.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class ModelArena {
 public:
  // Zeroed storage aligned for any record.
  void *Alloc(std::size_t size);
  // Storage for bytes that the caller fills at once: strings pack tightly.
  char *AllocBytes(std::size_t size);
  // Lets go of everything at once.
  void Clear();

 private:
  // Large chunks are mapped from the system ready for use: their pages come
  // zeroed and present, with no fault as each is first touched.
  struct Unmap {
    std::size_t size;
    void operator()(unsigned char *p) const;
  };
  struct Chunk {
    std::unique_ptr<unsigned char[], Unmap> mapped;
    std::unique_ptr<unsigned char[]> allocated;
    unsigned char *data;
    std::size_t size;
    bool zeroed;  // every byte not taken yet is zero
  };

  void *Take(std::size_t size, std::size_t align);
  void NextChunk(std::size_t need);

  std::vector<Chunk> chunks_;
  std::size_t current_ = 0;
  std::size_t used_ = 0;
};
