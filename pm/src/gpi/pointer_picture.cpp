#include "gpi/pointer_picture.h"

#include <algorithm>
#include <cstdint>

namespace pm {

namespace {

// The colours shown and their indexes: an open-addressed table with room for
// 256 colours, and the last colour looked up, which neighbouring pels share.
class ColorIndex {
 public:
  explicit ColorIndex(std::vector<Pel> &palette) : palette_(palette) {}
  // The index of c, added when new; false once there would be more than 256.
  bool Find(Pel c, BYTE &index) {
    if (c == last_) return index = lastIndex_, true;
    std::size_t slot = (c * 2654435761u) >> 23 & (kSlots - 1);
    while (keys_[slot] != 0 && keys_[slot] != c + 1) slot = (slot + 1) & (kSlots - 1);
    if (keys_[slot] == 0) {
      if (palette_.size() == 256) return false;
      keys_[slot] = c + 1;  // colours are 24-bit: 0 stays free for an empty slot
      values_[slot] = static_cast<BYTE>(palette_.size());
      palette_.push_back(c);
    }
    last_ = c;
    lastIndex_ = values_[slot];
    index = lastIndex_;
    return true;
  }

 private:
  static constexpr std::size_t kSlots = 512;
  std::vector<Pel> &palette_;
  std::uint32_t keys_[kSlots] = {};
  BYTE values_[kSlots] = {};
  Pel last_ = ~Pel{0};
  BYTE lastIndex_ = 0;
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

  // The masks and a colour index a pel first, while the colours shown are counted.
  std::vector<BYTE> indexes(width * height, 0);
  ColorIndex index(palette_);
  bool many = false;
  for (std::size_t y = 0; y < height; ++y) {
    BYTE *andRow = and_.data() + y * maskRow_, *xorRow = xor_.data() + y * maskRow_;
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t i = y * width + x;
      const auto bit = static_cast<BYTE>(0x80 >> (x % 8));
      if (andMask[i]) {
        andRow[x / 8] |= bit;
        if (xorMask[i]) xorRow[x / 8] |= bit;
      } else if (!many && !index.Find(colors[i] & 0xFFFFFF, indexes[i])) {
        many = true;
      }
    }
  }
  colorBits_ = many ? 24 : palette_.size() <= 2 ? 1 : palette_.size() <= 16 ? 4 : 8;
  shown_ = many ? 0 : palette_.size();
  if (many) palette_.clear();
  else palette_.resize(std::size_t{1} << colorBits_, 0);
  colorRow_ = (width * colorBits_ + 31) / 32 * 4;
  colors_.assign(colorRow_ * height, 0);
  for (std::size_t y = 0; y < height; ++y) {
    BYTE *row = colors_.data() + y * colorRow_;
    const BYTE *from = indexes.data() + y * width;
    const BYTE *hidden = andMask.data() + y * width;
    switch (colorBits_) {
      case 1:
        for (std::size_t x = 0; x < width; ++x) row[x / 8] |= static_cast<BYTE>((from[x] & 1) << (7 - x % 8));
        break;
      case 4:
        for (std::size_t x = 0; x < width; ++x) row[x / 2] |= static_cast<BYTE>(from[x] << (x % 2 == 0 ? 4 : 0));
        break;
      case 8:
        std::copy(from, from + width, row);
        break;
      default:
        for (std::size_t x = 0; x < width; ++x)
          if (!hidden[x]) SetRowBits(colors_, y * colorRow_, 24, static_cast<LONG>(x), colors[y * width + x] & 0xFFFFFF);
        break;
    }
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
