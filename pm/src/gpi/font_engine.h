// The font engine: faces found through fontconfig, rendered by FreeType at a
// given resolution, with their glyphs kept in a bounded cache. Every call is
// thread-safe; FreeType itself is only ever entered under the engine's lock.
#pragma once

#include "gpi/font_name.h"

#include <pm/types.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pm {

// Metrics of a realized font, in pels.
struct FontMetricsData {
  std::string family;      // the host family that was found, e.g. "Liberation Sans"
  std::string face;        // the face as requested, e.g. "Helv"
  LONG points = 0;
  LONG dpi = 0;
  LONG emHeight = 0;
  LONG ascender = 0;       // above the baseline
  LONG descender = 0;      // below the baseline, positive
  LONG xHeight = 0;
  LONG internalLeading = 0;
  LONG externalLeading = 0;
  LONG aveCharWidth = 0;
  LONG maxCharInc = 0;
  LONG underlinePosition = 0;   // below the baseline, positive
  LONG underlineThickness = 1;
  LONG strikeoutPosition = 0;   // above the baseline
  bool bold = false;
  bool italic = false;
  bool fixedPitch = false;

  LONG MaxBaselineExt() const { return ascender + descender; }
};

// One rendered glyph: 8-bit coverage rows, top row first, placed relative to
// the pen position on the baseline.
struct Glyph {
  LONG advance = 0;   // whole pels the pen moves
  LONG left = 0;      // bitmap's left edge right of the pen
  LONG top = 0;       // bitmap's top row above the baseline
  LONG width = 0;
  LONG height = 0;
  std::vector<std::uint8_t> coverage;
};

class Font;

// Finds or makes the font of the request at the resolution; never null (a
// face that cannot be found falls back to the sans, and a machine without any
// usable face gives a font without glyphs, whose metrics are still sane).
std::shared_ptr<const Font> RealizeFont(const FontRequest &request, LONG dpi);

const FontMetricsData &MetricsOf(const Font &font);

// The glyphs for a run of code points, in order; a code point that no face
// can show gets the primary face's missing-glyph box, a control character
// an empty glyph without advance.
std::vector<std::shared_ptr<const Glyph>> GlyphsOf(const Font &font, std::span<const char32_t> text);

// How the engine measures a font's average letter width (the rasteriser and
// its settings): a width kept by an earlier run holds only for the same.
std::string FontWidthMeasure();

// Cache bounds and counters, for tests and benchmarks.
struct GlyphCacheStats {
  std::size_t entries = 0;
  std::size_t bytes = 0;
  std::size_t hits = 0;
  std::size_t misses = 0;
};
GlyphCacheStats QueryGlyphCacheStats();
inline constexpr std::size_t kGlyphCacheByteLimit = 8u << 20;
inline constexpr std::size_t kGlyphCacheEntryLimit = 16384;

}  // namespace pm
