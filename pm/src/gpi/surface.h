// A raster surface: 32-bit pels 0x00RRGGBB, stored bottom row first so that
// row y is the platform's y. Windows, memory bitmaps and the desktop all draw
// into surfaces; who owns one does not matter to the raster code.
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <vector>

namespace pm {

using Pel = std::uint32_t;

class Surface {
 public:
  Surface() = default;
  Surface(LONG width, LONG height, Pel fill = 0) { Resize(width, height, fill); }

  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pel at (x, y), y counted from the bottom; the caller checks bounds.
  Pel &At(LONG x, LONG y) { return pels_[static_cast<std::size_t>(y) * width_ + x]; }
  Pel At(LONG x, LONG y) const { return pels_[static_cast<std::size_t>(y) * width_ + x]; }
  Pel *Row(LONG y) { return pels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pel *Row(LONG y) const { return pels_.data() + static_cast<std::size_t>(y) * width_; }

  // Sizes are clamped to zero; contents are discarded.
  void Resize(LONG width, LONG height, Pel fill = 0) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pels_.assign(static_cast<std::size_t>(width_) * height_, fill);
  }

 private:
  LONG width_ = 0;
  LONG height_ = 0;
  std::vector<Pel> pels_;
};

inline constexpr Pel MakePel(BYTE r, BYTE g, BYTE b) {
  return (static_cast<Pel>(r) << 16) | (static_cast<Pel>(g) << 8) | b;
}

}  // namespace pm
