#include "image/pm_icon_decode.h"

#include "image/byte_view.h"
#include "image/dib_rows.h"
#include "image/icon_fit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace pm {

namespace {

constexpr std::size_t kArrayHeaderBytes = 14;  // usType, cbSize, offNext, cxDisplay, cyDisplay
constexpr std::size_t kFileHeaderBytes = 14;   // usType, cbSize, xHotspot, yHotspot, offBits
constexpr std::size_t kMaxMembers = 256;

enum class Kind { Icon, ColorIcon, Pointer, ColorPointer, Bitmap, Unknown };

Kind KindAt(const ByteView &v, std::size_t offset) {
  const auto a = v.U8(offset), b = v.U8(offset + 1);
  if (!a || !b) return Kind::Unknown;
  const char t[2] = {static_cast<char>(*a), static_cast<char>(*b)};
  if (t[0] == 'I' && t[1] == 'C') return Kind::Icon;
  if (t[0] == 'C' && t[1] == 'I') return Kind::ColorIcon;
  if (t[0] == 'P' && t[1] == 'T') return Kind::Pointer;
  if (t[0] == 'C' && t[1] == 'P') return Kind::ColorPointer;
  if (t[0] == 'B' && t[1] == 'M') return Kind::Bitmap;
  return Kind::Unknown;
}

bool IsArrayAt(const ByteView &v, std::size_t offset) {
  return v.U8(offset) == BYTE{'B'} && v.U8(offset + 1) == BYTE{'A'};
}

// One bitmap file header with its bitmap header and colour table, validated.
struct BitmapHeader {
  SHORT xHotspot = 0;
  SHORT yHotspot = 0;
  ULONG offBits = 0;
  ULONG cx = 0;
  ULONG cy = 0;
  ULONG bitCount = 0;
  std::vector<Pel> colors;
  std::size_t end = 0;  // first byte after the colour table
  std::size_t bitsBytes = 0;
};

std::string ParseBitmapHeader(const ByteView &v, std::size_t at, BitmapHeader &h) {
  const auto xHot = v.U16(at + 6), yHot = v.U16(at + 8);
  const auto offBits = v.U32(at + 10);
  const std::size_t info = at + kFileHeaderBytes;
  const auto cbFix = v.U32(info);
  if (!xHot || !yHot || !offBits || !cbFix) return "bitmap header cut short";
  h.xHotspot = static_cast<SHORT>(*xHot);
  h.yHotspot = static_cast<SHORT>(*yHot);
  h.offBits = *offBits;

  const bool oldForm = *cbFix == 12;
  if (!oldForm && (*cbFix < 16 || *cbFix > 64)) return "bad bitmap header length";
  if (!v.Has(info, *cbFix)) return "bitmap header cut short";
  ULONG planes = 0, clrUsed = 0, compression = 0;
  if (oldForm) {
    h.cx = *v.U16(info + 4);
    h.cy = *v.U16(info + 6);
    planes = *v.U16(info + 8);
    h.bitCount = *v.U16(info + 10);
  } else {
    h.cx = *v.U32(info + 4);
    h.cy = *v.U32(info + 8);
    planes = *v.U16(info + 12);
    h.bitCount = *v.U16(info + 14);
    if (*cbFix >= 20) compression = *v.U32(info + 16);
    if (*cbFix >= 36) clrUsed = *v.U32(info + 32);
  }
  if (planes != 1) return "bad plane count";
  if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24) return "bad bit count";
  if (compression != 0) return "compressed bitmaps are not supported";
  if (h.cx == 0 || h.cy == 0 || h.cx > 2 * kMaxImageSide || h.cy > 2 * kMaxImageSide) return "bad bitmap size";

  std::size_t tableCount = 0;
  if (h.bitCount <= 8) {
    const ULONG full = ULONG{1} << h.bitCount;
    if (clrUsed > full) return "bad colour count";
    tableCount = clrUsed != 0 ? clrUsed : full;
  }
  const std::size_t entryBytes = oldForm ? 3 : 4;
  const std::size_t table = info + *cbFix;
  if (!v.Has(table, tableCount * entryBytes)) return "colour table cut short";
  h.colors.resize(tableCount);
  for (std::size_t i = 0; i < tableCount; ++i) {
    const std::size_t e = table + i * entryBytes;
    h.colors[i] = MakePel(v.Byte(e + 2), v.Byte(e + 1), v.Byte(e));
  }
  h.end = table + tableCount * entryBytes;

  const auto bits = DibBitsBytes(h.bitCount, h.cx, h.cy);
  if (!bits || !v.Has(h.offBits, *bits)) return "bitmap bits past the end of the file";
  h.bitsBytes = *bits;
  return {};
}

// One member's headers, validated; enough to choose it before its pels are read.
struct MemberLayout {
  Kind kind = Kind::Unknown;
  BitmapHeader mask;
  BitmapHeader pic;
  ULONG cx = 0;
  ULONG cy = 0;
  bool color = false;
  USHORT cxDisplay = 0;
  USHORT cyDisplay = 0;
};

// Reads the headers of the member whose bitmap file header starts at `at`.
std::string ParseMember(const ByteView &v, std::size_t at, Kind kind, MemberLayout &m) {
  m.kind = kind;
  if (auto why = ParseBitmapHeader(v, at, m.mask); !why.empty()) return why;
  if (m.mask.bitCount != 1) return "mask bitmap is not monochrome";
  if (m.mask.cy % 2 != 0) return "mask bitmap of odd height";
  m.cx = m.mask.cx;
  m.cy = m.mask.cy / 2;
  if (!ImageSizeAllowed(m.cx, m.cy)) return "image too large";

  m.color = kind == Kind::ColorIcon || kind == Kind::ColorPointer;
  if (m.color) {
    const Kind second = KindAt(v, m.mask.end);
    if (second != Kind::ColorIcon && second != Kind::ColorPointer) return "colour bitmap header missing";
    if (auto why = ParseBitmapHeader(v, m.mask.end, m.pic); !why.empty()) return why;
    if (m.pic.cx != m.cx || m.pic.cy != m.cy) return "colour bitmap and mask differ in size";
  }
  return {};
}

// The member's size, depth and kind without pels, for choosing among members.
IconImage Shape(const MemberLayout &m) {
  IconImage shape;
  shape.cx = static_cast<LONG>(m.cx);
  shape.cy = static_cast<LONG>(m.cy);
  shape.bitCount = static_cast<USHORT>(m.color ? m.pic.bitCount : 1);
  shape.fPointer = m.kind == Kind::Pointer || m.kind == Kind::ColorPointer;
  return shape;
}

// The colour of every index a line of at most 8 bits can hold: the table's
// colours, black past its end.
std::array<Pel, 256> IndexColors(const BitmapHeader &h) {
  std::array<Pel, 256> colors{};
  std::copy_n(h.colors.begin(), std::min<std::size_t>(h.colors.size(), colors.size()), colors.begin());
  return colors;
}

// The colours of one line of a colour member's picture, hidden pels included.
void DecodeColorLine(const BYTE *line, ULONG bitCount, const std::array<Pel, 256> &colors, ULONG cx, Pel *out) {
  switch (bitCount) {
    case 1:
      for (ULONG x = 0; x < cx; ++x) out[x] = colors[(line[x / 8] >> (7 - x % 8)) & 1];
      break;
    case 4:
      for (ULONG x = 0; x < cx; ++x) out[x] = colors[(line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
      break;
    case 8:
      for (ULONG x = 0; x < cx; ++x) out[x] = colors[line[x]];
      break;
    default:
      for (ULONG x = 0; x < cx; ++x) out[x] = MakePel(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
      break;
  }
}

// One byte of a mask line as eight bytes of 0 or 1, the leftmost pel first.
using EightPels = std::array<BYTE, 8>;
constexpr std::array<EightPels, 256> kBitsToBytes = [] {
  std::array<EightPels, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned bit = 0; bit < 8; ++bit) table[b][bit] = static_cast<BYTE>((b >> (7 - bit)) & 1);
  return table;
}();

// The AND and XOR bits of one line, a byte a pel; XOR only where AND is set.
void ExpandMaskLine(const BYTE *andLine, const BYTE *xorLine, ULONG cx, BYTE *andOut, BYTE *xorOut) {
  ULONG x = 0;
  for (; x + 8 <= cx; x += 8) {
    const BYTE a = andLine[x / 8], b = xorLine[x / 8];
    std::memcpy(andOut + x, kBitsToBytes[a].data(), 8);
    std::memcpy(xorOut + x, kBitsToBytes[a & b].data(), 8);
  }
  for (; x < cx; ++x) {
    const unsigned shift = 7 - x % 8;
    andOut[x] = (andLine[x / 8] >> shift) & 1;
    xorOut[x] = andOut[x] & (xorLine[x / 8] >> shift);
  }
}

// Decodes the pels of a member whose headers ParseMember accepted, a line at a time.
IconImage DecodeMember(const ByteView &v, const MemberLayout &m) {
  const ULONG cx = m.cx, cy = m.cy;
  const BitmapHeader &mask = m.mask, &pic = m.pic;
  const bool color = m.color;
  IconImage out = BlankImage(static_cast<LONG>(cx), static_cast<LONG>(cy), static_cast<USHORT>(color ? pic.bitCount : 1));
  out.fPointer = m.kind == Kind::Pointer || m.kind == Kind::ColorPointer;
  out.xHotspot = mask.xHotspot;
  out.yHotspot = mask.yHotspot;
  out.cxDisplay = m.cxDisplay;
  out.cyDisplay = m.cyDisplay;
  const std::size_t maskRow = *DibRowBytes(1, cx);
  const std::size_t picRow = color ? *DibRowBytes(pic.bitCount, cx) : 0;
  const std::array<Pel, 256> colors = color && pic.bitCount <= 8 ? IndexColors(pic) : std::array<Pel, 256>{};
  // ParseBitmapHeader has checked that every line lies within the file.
  const auto line = [&](std::size_t offset) { return reinterpret_cast<const BYTE *>(v.Sub(offset, 1).data()); };
  // The mask bitmap holds the XOR mask in its lower half and the AND mask above it.
  for (ULONG y = 0; y < cy; ++y) {
    const BYTE *xorLine = line(mask.offBits + y * maskRow);
    const BYTE *andLine = line(mask.offBits + (y + cy) * maskRow);
    const std::size_t row = static_cast<std::size_t>(y) * cx;
    BYTE *andOut = out.andMask.data() + row, *xorOut = out.xorMask.data() + row;
    Pel *pels = out.pels.data() + row;
    if (color) {
      DecodeColorLine(line(pic.offBits + y * picRow), pic.bitCount, colors, cx, pels);
    } else {
      // A monochrome member shows white where XOR is set and black elsewhere.
      for (ULONG x = 0; x < cx; ++x) pels[x] = (xorLine[x / 8] >> (7 - x % 8)) & 1 ? MakePel(255, 255, 255) : 0;
    }
    ExpandMaskLine(andLine, xorLine, cx, andOut, xorOut);
    for (ULONG x = 0; x < cx; ++x) pels[x] = andOut[x] ? 0 : pels[x];
  }
  return out;
}

}  // namespace

bool LooksLikePmIconFile(std::span<const std::byte> bytes) {
  const ByteView v(bytes);
  if (IsArrayAt(v, 0)) return true;
  const Kind k = KindAt(v, 0);
  return k == Kind::Icon || k == Kind::ColorIcon || k == Kind::Pointer || k == Kind::ColorPointer;
}

namespace {

// Every member's headers in stored order, or why the file is refused.
std::string ParseMembers(const ByteView &v, std::vector<MemberLayout> &members) {
  std::size_t decodedBytes = 0;
  auto take = [&](std::size_t at, Kind kind, USHORT cxDisplay, USHORT cyDisplay) -> std::string {
    MemberLayout m;
    if (auto why = ParseMember(v, at, kind, m); !why.empty()) return why;
    decodedBytes += std::size_t{m.cx} * m.cy * (sizeof(Pel) + 3);
    if (decodedBytes > kMaxDecodedBytes) return "image too large";
    m.cxDisplay = cxDisplay;
    m.cyDisplay = cyDisplay;
    members.push_back(m);
    return {};
  };

  if (!IsArrayAt(v, 0)) {
    const Kind kind = KindAt(v, 0);
    if (kind == Kind::Bitmap || kind == Kind::Unknown) return "not an icon or pointer file";
    return take(0, kind, 0, 0);
  }
  std::size_t at = 0;
  for (std::size_t count = 0;; ++count) {
    if (count == kMaxMembers) return "too many members";
    if (!IsArrayAt(v, at)) return "bad bitmap-array header";
    const auto next = v.U32(at + 6);
    const auto cxDisplay = v.U16(at + 10), cyDisplay = v.U16(at + 12);
    if (!next || !cxDisplay || !cyDisplay) return "bitmap-array header cut short";
    const Kind kind = KindAt(v, at + kArrayHeaderBytes);
    if (kind == Kind::Unknown) return "unknown member type";
    if (kind != Kind::Bitmap) {
      if (auto why = take(at + kArrayHeaderBytes, kind, *cxDisplay, *cyDisplay); !why.empty()) return why;
    }
    if (*next == 0) break;
    // Members follow one another; a link back would loop for ever.
    if (*next <= at) return "bitmap-array link points backwards";
    at = *next;
  }
  if (members.empty()) return "no icon in the bitmap array";
  return {};
}

const MemberLayout &ChosenMember(const std::vector<MemberLayout> &members, const MemberChoice &choice) {
  std::vector<IconImage> shapes;
  shapes.reserve(members.size());
  for (const MemberLayout &m : members) shapes.push_back(Shape(m));
  const IconImage *best = ChooseIconMember(shapes, choice.SizeFor(shapes.front().fPointer), choice.enlarge);
  return members[static_cast<std::size_t>(best - shapes.data())];
}

}  // namespace

DecodedIcons DecodePmIconFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice) {
  const ByteView v(bytes);
  std::vector<MemberLayout> members;
  if (auto why = ParseMembers(v, members); !why.empty()) return DecodedIcons::Refused(why);
  DecodedIcons result;
  if (choice) {
    result.images.push_back(DecodeMember(v, ChosenMember(members, *choice)));
    return result;
  }
  result.images.reserve(members.size());
  for (const MemberLayout &m : members) result.images.push_back(DecodeMember(v, m));
  return result;
}

std::optional<PmIconLines> ChoosePmIconLines(std::span<const std::byte> bytes, const MemberChoice &choice) {
  const ByteView v(bytes);
  std::vector<MemberLayout> members;
  if (!ParseMembers(v, members).empty()) return std::nullopt;
  const MemberLayout &m = ChosenMember(members, choice);
  PmIconLines out;
  out.cx = static_cast<LONG>(m.cx);
  out.cy = static_cast<LONG>(m.cy);
  out.bitCount = static_cast<USHORT>(m.color ? m.pic.bitCount : 1);
  out.fPointer = m.kind == Kind::Pointer || m.kind == Kind::ColorPointer;
  out.xHotspot = m.mask.xHotspot;
  out.yHotspot = m.mask.yHotspot;
  // ParseBitmapHeader has checked that every line lies within the file.
  const auto at = [&](std::size_t offset) { return reinterpret_cast<const BYTE *>(v.Sub(offset, 1).data()); };
  out.maskStride = *DibRowBytes(1, m.cx);
  // The mask bitmap holds the XOR mask in its lower half and the AND mask above it.
  out.xorLines = at(m.mask.offBits);
  out.andLines = at(m.mask.offBits + std::size_t{m.cy} * out.maskStride);
  if (m.color) {
    out.colorLines = at(m.pic.offBits);
    out.colorStride = *DibRowBytes(m.pic.bitCount, m.cx);
    out.colors = m.pic.colors;
  } else {
    // A monochrome member shows white where XOR is set and black elsewhere.
    out.colorLines = out.xorLines;
    out.colorStride = out.maskStride;
    out.colors = {0, MakePel(255, 255, 255)};
  }
  return out;
}

}  // namespace pm
