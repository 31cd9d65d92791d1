#include "content/globals.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

PAGE_PTR top_page_ptr;
PAGE_PTR page_ptr;
DEFINE_PTR top_define_ptr;
DEFINE_PTR define_ptr;
ICONS_PTR top_icon_ptr;
ICONS_PTR icon_ptr;
CHAR pEmptyString[2];
WINDOWDATA WindowData;
CHAR StartupDir[STARTUPDIR_SIZE];
std::atomic<LONG> PerK;
LONG ScreenX;
LONG ScreenY;
LONG IconHeight;
HPOINTER DefaultIcon;
HPOINTER StatusIcon;
START_TYPE start_data;
HAB hab;
LONG sTimerLength;
SWP swpStatus;
PFNWP OldMainFrameWndProc;
HELPINIT hmiHelpData;
HWND hwndHelpInstance;

namespace {

// A bump allocator over chunks that grow with the model; nothing is freed on
// its own, so a million entries cost a few dozen allocations.
class ModelArena {
 public:
  // Zeroed storage aligned for any record.
  void *Alloc(std::size_t size) {
    void *p = Take(size, kAlign);
    std::memset(p, 0, size);
    return p;
  }

  // Storage for bytes that the caller fills at once: strings pack tightly.
  char *AllocBytes(std::size_t size) { return static_cast<char *>(Take(size, 1)); }

  void Clear() {
    chunks_.clear();
    current_ = 0;
    used_ = 0;
  }

 private:
  void *Take(std::size_t size, std::size_t align) {
    std::size_t start = (used_ + align - 1) & ~(align - 1);
    if (chunks_.empty() || start > chunks_[current_].size || chunks_[current_].size - start < size) {
      NextChunk(size);
      start = 0;
    }
    used_ = start + size;
    return chunks_[current_].data.get() + start;
  }

  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kFirstChunk = 64 * 1024;
  static constexpr std::size_t kLargestChunk = 8 * 1024 * 1024;

  struct Chunk {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size;
  };

  void NextChunk(std::size_t need) {
    // A chunk left over from a release is taken again when it is large enough.
    if (!chunks_.empty() && current_ + 1 < chunks_.size() && chunks_[current_ + 1].size >= need) {
      ++current_;
      used_ = 0;
      return;
    }
    std::size_t size = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
    size = std::max(size, need);
    if (!chunks_.empty()) chunks_.resize(current_ + 1);
    chunks_.push_back(Chunk{std::make_unique_for_overwrite<unsigned char[]>(size), size});
    current_ = chunks_.size() - 1;
    used_ = 0;
  }

  std::vector<Chunk> chunks_;
  std::size_t current_ = 0;
  std::size_t used_ = 0;
};

ModelArena &Arena() {
  static ModelArena arena;
  return arena;
}

}  // namespace

void *ModelAlloc(std::size_t size) { return Arena().Alloc(size); }

char *ModelAllocBytes(std::size_t size) { return Arena().AllocBytes(size); }

PSZ ModelStrdup(const char *s, std::size_t len) {
  char *p = Arena().AllocBytes(len + 1);
  std::memcpy(p, s, len);
  p[len] = 0;
  return p;
}

PSZ ModelStrdup(const char *s) { return ModelStrdup(s, std::strlen(s)); }

namespace {

// The last entry of a page, so that appending does not walk the page.
struct ItemCursor {
  PAGE_PTR page;
  ITEM_PTR last;
};
ItemCursor itemCursor;

}  // namespace

ITEM_PTR AppendItemToPage(PAGE_PTR page) {
  auto *item = ModelNew<ITEM_TYPE>();
  if (page->items == nullptr) {
    page->items = item;
  } else {
    ITEM_PTR last = (itemCursor.page == page && itemCursor.last != nullptr) ? itemCursor.last : page->items;
    while (last->next != nullptr) last = last->next;
    last->next = item;
  }
  itemCursor = ItemCursor{page, item};
  return item;
}

namespace {
unsigned long modelGeneration;
}

unsigned long ModelGeneration() { return modelGeneration; }

void ReleaseModel() {
  ++modelGeneration;
  Arena().Clear();
  itemCursor = ItemCursor{};
  top_page_ptr = page_ptr = nullptr;
  top_define_ptr = define_ptr = nullptr;
  top_icon_ptr = icon_ptr = nullptr;
  pEmptyString[0] = pEmptyString[1] = 0;
  WindowData = WINDOWDATA{};
  std::memset(StartupDir, 0, sizeof StartupDir);
  PerK.store(0);
  ScreenX = ScreenY = 0;
  sTimerLength = 0;
  swpStatus = SWP{};
}
