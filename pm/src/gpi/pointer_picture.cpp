/*
 * Packs a pointer's masks and colours into bit rows and reads single colours back. Pack and
 * PackLines first write the masks and give each shown pel a one-byte palette index through
 * ColorIndex. StoreIndexes then picks the depth, pads the palette and writes the indexes at that
 * depth. When there are too many colours it leaves zeroed 24-bit rows, and the caller goes over
 * its source again to fill them. It has to run before any colour is written, because it sets
 * colorRow_ and sizes colors_.
 */
#include "gpi/pointer_picture.h"

#include <algorithm>
#include <array>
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
    // The product wraps at 32 bits and its top 9 bits pick one of the 512 slots: colour 1 starts
    // at slot 316. At most 256 keys are ever stored, so the probe below is sure to reach an empty
    // slot.
    std::size_t slot = (c * 2654435761u) >> 23 & (kSlots - 1);
    while (keys_[slot] != 0 && keys_[slot] != c + 1) slot = (slot + 1) & (kSlots - 1);
    if (keys_[slot] == 0) {
      // Refuses before anything is written, so a full table still finds the colours it already
      // holds.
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
  // Not a 24-bit colour, so the first lookup cannot match it by accident.
  Pel last_ = ~Pel{0};
  BYTE lastIndex_ = 0;
};

// The palette indexes of the shown pels of one line of 1-, 4- or 8-bit colour
// indexes; mapped remembers each source index's palette index.
template <unsigned Bits>
void IndexLine(const BYTE *line, const BYTE *hidden, std::size_t width, std::span<const Pel> colors, ColorIndex &index,
               std::array<int, 256> &mapped, BYTE *to) {
  for (std::size_t x0 = 0; x0 < width; x0 += 8) {
    const unsigned h = hidden[x0 / 8];
    // All eight pels are hidden: their indexes stay at the zero the caller filled in.
    if (h == 0xFF) continue;
    const std::size_t end = std::min(width, x0 + 8);
    for (std::size_t x = x0; x < end; ++x) {
      if ((h << (x - x0)) & 0x80) continue;
      unsigned value;
      // The leftmost pel is in the highest bits. At 4 bits pel 4 is the high half of byte 2 and
      // pel 5 the low half.
      if constexpr (Bits == 1) value = (line[x / 8] >> (7 - x % 8)) & 1;
      else if constexpr (Bits == 4) value = (line[x / 2] >> ((~x & 1) * 4)) & 0xF;
      else value = line[x];
      if (mapped[value] < 0) {
        BYTE at = 0;
        // The result can be ignored: there are at most 256 source indexes, so the palette cannot
        // overflow. Source indexes with equal colours get the same palette index.
        index.Find(value < colors.size() ? colors[value] & 0xFFFFFF : 0, at);
        mapped[value] = at;
      }
      to[x] = static_cast<BYTE>(mapped[value]);
    }
  }
}

}  // namespace

// The 1- and 4-bit cases OR into the byte to keep its other pels, which is why the line must start
// out zero. At 1 bit, pel 10 is bit 5 of byte 1; at 24 bits, 0x112233 is stored as 33 22 11.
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

// andMask needs an entry for each pel. xorMask is read only where a pel is hidden and colors only
// where it is shown.
void PointerPicture::Pack(LONG cx, LONG cy, std::span<const BYTE> andMask, std::span<const BYTE> xorMask,
                          std::span<const Pel> colors) {
  const auto width = static_cast<std::size_t>(cx > 0 ? cx : 0), height = static_cast<std::size_t>(cy > 0 ? cy : 0);
  // Mask rows are whole bytes without further padding: 40 pels take 5 bytes. Colour rows are
  // padded to four bytes instead.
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
        // Only the counting of colours stops here; the loops go on because the remaining masks
        // still have to be written.
        many = true;
      }
    }
  }
  StoreIndexes(width, height, indexes, many);
  if (!many) return;
  for (std::size_t y = 0; y < height; ++y) {
    const BYTE *hidden = andMask.data() + y * width;
    for (std::size_t x = 0; x < width; ++x)
      if (!hidden[x]) SetRowBits(colors_, y * colorRow_, 24, static_cast<LONG>(x), colors[y * width + x] & 0xFFFFFF);
  }
}

void PointerPicture::PackLines(const ScanLinePicture &picture) {
  const auto width = static_cast<std::size_t>(picture.cx > 0 ? picture.cx : 0);
  const auto height = static_cast<std::size_t>(picture.cy > 0 ? picture.cy : 0);
  maskRow_ = (width + 7) / 8;
  and_.assign(maskRow_ * height, 0);
  xor_.assign(maskRow_ * height, 0);
  palette_.clear();
  // The bits past the last pel of a line are not the picture's.
  const auto lastByte = static_cast<BYTE>(width % 8 == 0 ? 0xFF : 0xFF << (8 - width % 8));
  // The test of maskRow_ keeps a picture of no width from indexing byte maskRow_ - 1, which would
  // wrap around.
  for (std::size_t y = 0; y < height && maskRow_ > 0; ++y) {
    const BYTE *hidden = picture.andLines + y * picture.maskStride;
    const BYTE *inverted = picture.xorLines + y * picture.maskStride;
    BYTE *andRow = and_.data() + y * maskRow_, *xorRow = xor_.data() + y * maskRow_;
    for (std::size_t i = 0; i < maskRow_; ++i) {
      andRow[i] = hidden[i];
      // XOR bits of shown pels are dropped, as Pack does, so that both ways give equal masks.
      xorRow[i] = static_cast<BYTE>(hidden[i] & inverted[i]);
    }
    andRow[maskRow_ - 1] &= lastByte;
    xorRow[maskRow_ - 1] &= lastByte;
  }

  std::vector<BYTE> indexes(width * height, 0);
  ColorIndex index(palette_);
  bool many = false;
  // Reads the packed AND mask, so the mask loop above has to be finished first.
  const auto shown = [&](std::size_t x, std::size_t y) { return !Bit(and_, static_cast<LONG>(x), static_cast<LONG>(y)); };
  if (picture.colorBits <= 8) {
    // At most 256 indexes, so at most 256 colours: each index is looked up once.
    std::array<int, 256> mapped;
    // -1 marks a source index not met yet; palette indexes are 0 to 255. The table serves the
    // whole picture, not one line.
    mapped.fill(-1);
    const auto lineIndexes = picture.colorBits == 1 ? IndexLine<1> : picture.colorBits == 4 ? IndexLine<4> : IndexLine<8>;
    for (std::size_t y = 0; y < height; ++y)
      lineIndexes(picture.colorLines + y * picture.colorStride, and_.data() + y * maskRow_, width, picture.colors,
                  index, mapped, indexes.data() + y * width);
  } else {
    const auto triple = [&](const BYTE *line, std::size_t x) { return MakePel(line[3 * x + 2], line[3 * x + 1], line[3 * x]); };
    // Unlike in Pack, the scan can end at the first colour too many, since the masks are already
    // complete.
    for (std::size_t y = 0; y < height && !many; ++y) {
      const BYTE *line = picture.colorLines + y * picture.colorStride;
      BYTE *to = indexes.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        if (shown(x, y) && !index.Find(triple(line, x), to[x])) {
          many = true;
          break;
        }
      }
    }
    StoreIndexes(width, height, indexes, many);
    if (!many) return;
    for (std::size_t y = 0; y < height; ++y) {
      const BYTE *line = picture.colorLines + y * picture.colorStride;
      for (std::size_t x = 0; x < width; ++x)
        if (shown(x, y)) SetRowBits(colors_, y * colorRow_, 24, static_cast<LONG>(x), triple(line, x));
    }
    return;
  }
  StoreIndexes(width, height, indexes, many);
}

void PointerPicture::StoreIndexes(std::size_t width, std::size_t height, const std::vector<BYTE> &indexes, bool many) {
  // Two colours take 1 bit, three take 4 and seventeen take 8. A picture with no shown pel gets 1
  // bit and two black entries.
  colorBits_ = many ? 24 : palette_.size() <= 2 ? 1 : palette_.size() <= 16 ? 4 : 8;
  // Taken before the palette is padded or cleared, after which its size no longer tells the number
  // of colours shown.
  shown_ = many ? 0 : palette_.size();
  if (many) palette_.clear();
  else palette_.resize(std::size_t{1} << colorBits_, 0);
  // Rounds up to a multiple of four bytes: 40 pels at 4 bits are 160 bits, so 20 bytes.
  colorRow_ = (width * colorBits_ + 31) / 32 * 4;
  colors_.assign(colorRow_ * height, 0);
  if (many) return;
  for (std::size_t y = 0; y < height; ++y) {
    BYTE *row = colors_.data() + y * colorRow_;
    const BYTE *from = indexes.data() + y * width;
    switch (colorBits_) {
      case 1:
        for (std::size_t x = 0; x < width; ++x) row[x / 8] |= static_cast<BYTE>((from[x] & 1) << (7 - x % 8));
        break;
      case 4: {
        std::size_t x = 0;
        // Writes two pels as one whole byte. An odd last pel is stored by itself below, with the
        // low half zero.
        for (; x + 2 <= width; x += 2) row[x / 2] = static_cast<BYTE>(from[x] << 4 | from[x + 1]);
        if (x < width) row[x / 2] = static_cast<BYTE>(from[x] << 4);
        break;
      }
      default:
        std::copy(from, from + width, row);
        break;
    }
  }
}

// x and y must lie in the picture; nothing is checked here. The palette has an entry for each
// value the depth can hold, so no stored index runs past it.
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
