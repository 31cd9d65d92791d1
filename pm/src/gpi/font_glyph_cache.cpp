/*
 * Keeps glyphs in a list ordered by last use, with a hash map of iterators into it, and drops
 * entries from the back once either limit is passed.
 */
#include "gpi/font_glyph_cache.h"

namespace pm {

std::shared_ptr<const Glyph> GlyphCache::Find(const GlyphKey &key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    ++misses_;
    return nullptr;
  }
  ++hits_;
  order_.splice(order_.begin(), order_, found->second);
  return found->second->glyph;
}

void GlyphCache::Insert(const GlyphKey &key, std::shared_ptr<const Glyph> glyph) {
  if (!glyph || entries_.contains(key)) return;
  std::size_t cost = CostOf(*glyph);
  // A glyph over the byte limit would push out all other entries and then itself.
  if (cost > byteLimit_) return;
  order_.push_front(Entry{key, std::move(glyph)});
  entries_.emplace(key, order_.begin());
  bytes_ += cost;
  while (!order_.empty() && (bytes_ > byteLimit_ || entries_.size() > entryLimit_)) {
    Entry &last = order_.back();
    bytes_ -= CostOf(*last.glyph);
    entries_.erase(last.key);
    order_.pop_back();
  }
}

}  // namespace pm
