// Where each page of a notebook stands in its book order, found without a walk
// of the pages. The index follows the page vector it is asked about: pages
// appended since the last lookup are added as they turn up, and an insertion
// that moved pages (or any change it cannot account for) makes it index anew.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace pm {

template <class Page>
class PageIndex {
 public:
  // The position of the page with this id, or pages.size() when there is none.
  std::size_t Find(const std::vector<Page> &pages, ULONG id) const {
    Sync(pages);
    auto at = positions_.find(id);
    if (at == positions_.end()) return pages.size();
    if (pages[at->second].id == id) return at->second;
    Rebuild(pages);
    at = positions_.find(id);
    return at == positions_.end() ? pages.size() : at->second;
  }

 private:
  void Sync(const std::vector<Page> &pages) const {
    if (positions_.size() > pages.size()) return Rebuild(pages);
    for (std::size_t i = positions_.size(); i < pages.size(); ++i)
      if (!positions_.emplace(pages[i].id, i).second) return Rebuild(pages);  // not an append
  }
  void Rebuild(const std::vector<Page> &pages) const {
    positions_.clear();
    for (std::size_t i = 0; i < pages.size(); ++i) positions_.emplace(pages[i].id, i);
  }

  mutable std::unordered_map<ULONG, std::size_t> positions_;
};

}  // namespace pm
