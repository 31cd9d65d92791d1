// The content model: the pages with their entries, the text macros, the icon
// cache and the layout that the data files give, with the indexes that find a
// macro or an icon without walking a list. The readers build a model, the
// notebook shows one (Content, globals.h), find searches it, and a model built
// beside the shown one can take its place whole.
//
// Threads. One thread builds a model: the loader, a kvc command or a test. The
// loader completes the pages, entries, macros and layout before it first raises
// PerK, with release; the start-up dialog reads PerK with acquire before it
// lets the windows build the notebook, so the windows see the lists whole.
// After that the loader stores only each entry's hPtr (atomic, release; the
// windows load it with acquire and draw DefaultIcon while it is 0) and extends
// the icon cache, which no window reads. Every other hand-over between threads
// goes through the message queue, which orders it. A model takes another's
// place (Swap) on the thread that owns the windows, while no window holds a
// record of either.
#pragma once

#include "content/arena.h"
#include "content/records.h"

#include <pm/types.h>

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

class ContentModel {
 public:
  ContentModel() = default;
  ContentModel(const ContentModel &) = delete;
  ContentModel &operator=(const ContentModel &) = delete;

  // Exchanges everything two models hold. Records do not move: a record
  // pointer goes with the model it belongs to.
  void Swap(ContentModel &other) noexcept;
  // Lets go of every record and string and starts empty, as before loading.
  void Clear();

  // Storage that lives as long as the model. Alloc is zeroed and aligned for
  // any record; AllocBytes is for bytes the caller fills at once.
  void *Alloc(std::size_t size) { return arena_.Alloc(size); }
  char *AllocBytes(std::size_t size) { return arena_.AllocBytes(size); }
  // A zero-terminated copy of the first len bytes of s.
  PSZ Strdup(const char *s, std::size_t len);
  PSZ Strdup(const char *s);
  // A zeroed record of type T in the model's storage.
  template <typename T>
  T *New() {
    return new (Alloc(sizeof(T))) T{};
  }

  // Pages in the order read, each with its entries in the order read.
  const PAGE_PTR &TopPage() const { return topPage_; }
  // The last page: the one entries are appended to.
  const PAGE_PTR &LastPage() const { return lastPage_; }
  PAGE_PTR AppendPage();
  // A new entry at the end of page's entries. The last entry appended is kept
  // at hand, so a page of many entries grows in constant time.
  ITEM_PTR AppendItem(PAGE_PTR page);
  ULONG EntryCount() const { return entries_; }

  // Text macros in the order defined; a lookup finds the first of a tag
  // (compared exactly).
  const DEFINE_PTR &TopMacro() const { return topMacro_; }
  const DEFINE_PTR &LastMacro() const { return lastMacro_; }
  void AppendMacro(DEFINE_PTR define);
  DEFINE_PTR FindMacro(PCSZ tag) const;

  // The icon cache. Icons stored in a binary file are appended in file order;
  // icons loaded from files are put in front. A lookup by a file name finds
  // the first record in list order whose base name equals that name's,
  // without regard to case.
  const ICONS_PTR &TopIcon() const { return topIcon_; }
  const ICONS_PTR &LastIcon() const { return lastIcon_; }
  // name is kept as given: it must live in the model's storage.
  ICONS_PTR AppendIcon(PSZ name, HPOINTER hPtr);
  ICONS_PTR PushIcon(PCSZ name, HPOINTER hPtr);
  ICONS_PTR FindIcon(PCSZ name) const;
  // Empties the cache, as the loader does before it reads the data files.
  void ClearIcons();

  // The layout record, and which of its settings the data files gave (the
  // SETTING_* bits of settings.h).
  WINDOWDATA WindowData{};
  ULONG SettingsGiven = 0;

 private:
  ModelArena arena_;
  PAGE_PTR topPage_ = nullptr;
  PAGE_PTR lastPage_ = nullptr;
  // The last entry appended, and its page.
  PAGE_PTR cursorPage_ = nullptr;
  ITEM_PTR cursorItem_ = nullptr;
  ULONG entries_ = 0;
  DEFINE_PTR topMacro_ = nullptr;
  DEFINE_PTR lastMacro_ = nullptr;
  std::unordered_map<std::string_view, DEFINE_PTR> macroIndex_;
  ICONS_PTR topIcon_ = nullptr;
  ICONS_PTR lastIcon_ = nullptr;
  std::unordered_map<std::string, ICONS_PTR> iconIndex_;
};
