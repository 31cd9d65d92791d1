#include "gpi/pointer_picture.h"

#include <unordered_map>

namespace pm {

namespace {

// The index of each colour shown: a short walk while there are few, a map once
// there are many.
class ColorIndex {
 public:
  explicit ColorIndex(std::vector<Pel> &palette) : palette_(palette) {}
  // The index of c, added when new; false once there are more than 256.
  bool Find(Pel c, ULONG &index) {
    if (palette_.size() <= kWalk) {
      for (std::size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i] == c) return index = static_cast<ULONG>(i), true;
      if (palette_.size() == kWalk)
        for (std::size_t i = 0; i < palette_.size(); ++i) map_.emplace(palette_[i], static_cast<ULONG>(i));
    } else if (auto found = map_.find(c); found != map_.end()) {
      return index = found->second, true;
    }
    if (palette_.size() == 256) return false;
    index = static_cast<ULONG>(palette_.size());
    palette_.push_back(c);
    if (palette_.size() > kWalk) map_.emplace(c, index);
    return true;
  }

 private:
  static constexpr std::size_t kWalk = 16;
  std::vector<Pel> &palette_;
  std::unordered_map<Pel, ULONG> map_;
};

}  // namespace

void SetRowBits(std::vector<BYTE> &rows, std::size_t at, USHORT bits, LONG x, ULONG value) {
  switch (bits) {
    case 1: rows[at + x / 8] |= static_cast<BYTE>((value & 1) << (7 - x % 8)); break;
    case 4: rows[at + x / 2] |= static_cast<BYTE>((value & 0xF) << (x % 2 == 0 ? 4 : 0)); break;
    case 8: rows[at + x] = static_cast<BYTE>(value); break;
    default:
      rows[at + 3 * x] = static_cast<BYTE>(value);
      rows[at + 3 * x + 1] = static_cast<BYTE>(value >> 8);
      rows[at + 3 * x + 2] = static_cast<BYTE>(value >> 16);
      break;
  }
}

void PointerPicture::Pack(LONG cx, LONG cy, std::span<const BYTE> andMask, std::span<const BYTE> xorMask,
                          std::span<const Pel> colors) {
  const auto width = static_cast<std::size_t>(cx > 0 ? cx : 0), height = static_cast<std::size_t>(cy > 0 ? cy : 0);
  maskRow_ = (width + 7) / 8;
  and_.assign(maskRow_ * height, 0);
  xor_.assign(maskRow_ * height, 0);
  palette_.clear();

  // The colour indexes first, a byte each, while the colours shown are counted.
  std::vector<ULONG> indexes(width * height, 0);
  ColorIndex index(palette_);
  bool many = false;
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t i = y * width + x;
      const auto lx = static_cast<LONG>(x);
      if (andMask[i]) {
        SetRowBits(and_, y * maskRow_, 1, lx, 1);
        if (xorMask[i]) SetRowBits(xor_, y * maskRow_, 1, lx, 1);
      } else if (!many && !index.Find(colors[i] & 0xFFFFFF, indexes[i])) {
        many = true;
      }
    }
  colorBits_ = many ? 24 : palette_.size() <= 2 ? 1 : palette_.size() <= 16 ? 4 : 8;
  shown_ = many ? 0 : palette_.size();
  if (many) palette_.clear();
  else palette_.resize(std::size_t{1} << colorBits_, 0);
  colorRow_ = (width * colorBits_ + 31) / 32 * 4;
  colors_.assign(colorRow_ * height, 0);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t i = y * width + x;
      if (andMask[i]) continue;
      SetRowBits(colors_, y * colorRow_, colorBits_, static_cast<LONG>(x), many ? colors[i] & 0xFFFFFF : indexes[i]);
    }
}

Pel PointerPicture::Color(LONG x, LONG y) const {
  const BYTE *row = colors_.data() + static_cast<std::size_t>(y) * colorRow_;
  const auto ux = static_cast<std::size_t>(x);
  switch (colorBits_) {
    case 1: return palette_[(row[ux / 8] >> (7 - ux % 8)) & 1];
    case 4: return palette_[(row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xF];
    case 8: return palette_[row[ux]];
    default: return MakePel(row[3 * ux + 2], row[3 * ux + 1], row[3 * ux]);
  }
}

}  // namespace pm
