// A bounded cache of rendered glyphs, least recently used out first. Not
// locked itself: the font engine calls it under its lock.
#pragma once

#include "gpi/font_engine.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace pm {

struct GlyphKey {
  std::uint64_t font;
  std::uint32_t face;
  std::uint32_t index;
  bool operator==(const GlyphKey &) const = default;
};

class GlyphCache {
 public:
  GlyphCache(std::size_t byteLimit, std::size_t entryLimit) : byteLimit_(byteLimit), entryLimit_(entryLimit) {}

  std::shared_ptr<const Glyph> Find(const GlyphKey &key);
  void Insert(const GlyphKey &key, std::shared_ptr<const Glyph> glyph);
  GlyphCacheStats Stats() const { return {entries_.size(), bytes_, hits_, misses_}; }

 private:
  struct KeyHash {
    std::size_t operator()(const GlyphKey &k) const {
      return std::hash<std::uint64_t>()(k.font * 0x9E3779B97F4A7C15ull ^ (std::uint64_t{k.face} << 32 | k.index));
    }
  };
  struct Entry {
    GlyphKey key;
    std::shared_ptr<const Glyph> glyph;
  };
  static std::size_t CostOf(const Glyph &glyph) { return sizeof(Glyph) + glyph.coverage.size(); }

  std::size_t byteLimit_;
  std::size_t entryLimit_;
  std::size_t bytes_ = 0;
  std::size_t hits_ = 0;
  std::size_t misses_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<GlyphKey, std::list<Entry>::iterator, KeyHash> entries_;
};

}  // namespace pm
