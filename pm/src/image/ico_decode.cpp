#include "image/ico_decode.h"

#include "image/byte_view.h"
#include "image/dib_rows.h"
#include "image/icon_fit.h"
#include "image/png_read.h"

#include <string>
#include <vector>

namespace pm {

namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kMaxMembers = 256;
constexpr ULONG kInfoHeaderBytes = 40;

struct Entry {
  ULONG bytesInRes = 0;
  ULONG imageOffset = 0;
  USHORT hotX = 0;  // cursors only: from the left
  USHORT hotY = 0;  // cursors only: from the top
};

// A bitmap member's headers, validated; enough to choose it before its pels are read.
struct BitmapLayout {
  ULONG cx = 0;
  ULONG cy = 0;
  USHORT bitCount = 0;
  std::size_t table = 0;
  std::size_t tableCount = 0;
  std::size_t colorBits = 0;
  std::size_t maskBits = 0;
};

// Fills m only when every check has passed and returns an empty string then; otherwise m is
// untouched and the string says why.
std::string ParseBitmapMember(const ByteView &v, BitmapLayout &m) {
  const auto headerBytes = v.U32(0);
  // The 40 bytes proved here are what lets the reads below dereference their results unchecked.
  if (!headerBytes || !v.Has(0, kInfoHeaderBytes)) return "bitmap header cut short";
  if (*headerBytes < kInfoHeaderBytes || !v.Has(0, *headerBytes)) return "bad bitmap header length";
  const auto width = static_cast<LONG>(*v.U32(4));
  const auto height = static_cast<LONG>(*v.U32(8));
  const USHORT planes = *v.U16(12);
  const USHORT bitCount = *v.U16(14);
  const ULONG compression = *v.U32(16);
  const ULONG clrUsed = *v.U32(32);
  // The height counts the colour bitmap and the AND mask below one another.
  if (width <= 0 || height <= 0 || height % 2 != 0) return "bad bitmap size";
  // A 32 x 32 member stores a height of 64, so 64 / 2 gives cy 32.
  const auto cx = static_cast<ULONG>(width), cy = static_cast<ULONG>(height / 2);
  if (!ImageSizeAllowed(cx, cy)) return "image too large";
  if (planes > 1) return "bad plane count";
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return "bad bit count";
  if (compression != 0) return "compressed bitmaps are not supported";

  std::size_t tableCount = 0;
  if (bitCount <= 8) {
    const ULONG full = ULONG{1} << bitCount;
    if (clrUsed > full) return "bad colour count";
    // Zero means a full table: 4 bits with clrUsed 0 gives 16 entries, 64 bytes.
    tableCount = clrUsed != 0 ? clrUsed : full;
  } else {
    // Deeper pels don't index a table, but one may still be stored and has to be stepped over to
    // reach the colour bits.
    if (clrUsed > 256) return "bad colour count";
    tableCount = clrUsed;
  }
  const std::size_t table = *headerBytes;
  if (!v.Has(table, tableCount * 4)) return "colour table cut short";
  const std::size_t colorBits = table + tableCount * 4;
  const std::size_t colorBytes = *DibBitsBytes(bitCount, cx, cy);
  const std::size_t maskBits = colorBits + colorBytes;
  if (!v.Has(colorBits, colorBytes)) return "colour bitmap cut short";
  if (!v.Has(maskBits, *DibBitsBytes(1, cx, cy))) return "AND mask cut short";
  m = BitmapLayout{cx, cy, bitCount, table, tableCount, colorBits, maskBits};
  return {};
}

IconImage DecodeBitmapMember(const ByteView &v, const BitmapLayout &m) {
  const ULONG cx = m.cx, cy = m.cy;
  const USHORT bitCount = m.bitCount;
  const std::size_t table = m.table, tableCount = m.tableCount, colorBits = m.colorBits, maskBits = m.maskBits;
  IconImage out = BlankImage(static_cast<LONG>(cx), static_cast<LONG>(cy), bitCount);
  const std::size_t colorRow = *DibRowBytes(bitCount, cx), maskRow = *DibRowBytes(1, cx);
  // A 32-bit member whose alpha bytes are all zero is taken as having no alpha, and its AND mask
  // decides instead; read literally, it would be wholly invisible.
  bool anyAlpha = false;
  if (bitCount == 32) {
    out.alpha.resize(out.pels.size());
    for (ULONG y = 0; y < cy && !anyAlpha; ++y)
      for (ULONG x = 0; x < cx && !anyAlpha; ++x) anyAlpha = (DibPel(v, colorBits + y * colorRow, 32, x) >> 24) != 0;
  }
  for (ULONG y = 0; y < cy; ++y) {
    for (ULONG x = 0; x < cx; ++x) {
      const std::size_t i = out.Index(static_cast<LONG>(x), static_cast<LONG>(y));
      ULONG value = DibPel(v, colorBits + y * colorRow, bitCount, x);
      if (bitCount <= 8) {
        // Table entries store blue, green, red and a spare byte. An index past a shortened table
        // gives black rather than reading the colour bits as a colour.
        const std::size_t e = table + std::size_t{value} * 4;
        value = value < tableCount ? MakePel(v.Byte(e + 2), v.Byte(e + 1), v.Byte(e)) : 0;
      }
      const bool andBit = DibPel(v, maskBits + y * maskRow, 1, x) != 0;
      out.pels[i] = value & 0xFFFFFF;
      if (anyAlpha) {
        out.alpha[i] = static_cast<BYTE>(value >> 24);
        out.andMask[i] = out.alpha[i] < 128 ? 1 : 0;
      } else if (bitCount == 32) {
        out.alpha[i] = andBit ? 0 : 255;
        out.andMask[i] = andBit ? 1 : 0;
      } else {
        out.andMask[i] = andBit ? 1 : 0;
      }
      // Under a set AND bit the colour is XORed onto the screen: white inverts it.
      out.xorMask[i] = andBit && !anyAlpha && (value & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
      // Only pictures without an alpha plane clear hidden pels; a 32-bit member keeps its colour
      // there.
      if (out.alpha.empty() && andBit) out.pels[i] = 0;
    }
  }
  return out;
}

// The size a PNG member declares in its header chunk, which the PNG reader
// checks again when the member is decoded.
bool PngShape(std::span<const std::byte> member, IconImage &shape) {
  const ByteView v(member);
  auto be32 = [&](std::size_t at) -> std::optional<ULONG> {
    if (!v.Has(at, 4)) return std::nullopt;
    return (ULONG{v.Byte(at)} << 24) | (ULONG{v.Byte(at + 1)} << 16) | (ULONG{v.Byte(at + 2)} << 8) | v.Byte(at + 3);
  };
  // Width and height sit behind the 8-byte signature and the chunk's 4-byte length and 4-byte
  // type, hence 16 and 20.
  const auto w = be32(16), h = be32(20);
  if (!w || !h || !ImageSizeAllowed(*w, *h)) return false;
  shape.cx = static_cast<LONG>(*w);
  shape.cy = static_cast<LONG>(*h);
  // Ranks a PNG as the deepest colour when members of one extent are compared.
  shape.bitCount = 32;
  return true;
}

}  // namespace

bool LooksLikeIcoFile(std::span<const std::byte> bytes) {
  const ByteView v(bytes);
  // A read past the end yields nothing, which equals neither 0 nor a type, so short input is
  // simply not a match.
  const auto reserved = v.U16(0), type = v.U16(2), count = v.U16(4);
  return reserved == 0 && (type == 1 || type == 2) && count && *count > 0;
}

DecodedIcons DecodeIcoFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice) {
  const ByteView v(bytes);
  if (!LooksLikeIcoFile(bytes)) return DecodedIcons::Refused("not an .ico file");
  const bool cursor = *v.U16(2) == 2;
  const std::size_t count = *v.U16(4);
  if (count > kMaxMembers) return DecodedIcons::Refused("too many members");
  if (!v.Has(kDirectoryBytes, count * kEntryBytes)) return DecodedIcons::Refused("directory cut short");

  // Every member's headers are checked first, then the wanted pels decoded.
  struct Member {
    Entry entry;
    std::span<const std::byte> bytes;
    bool png = false;
    BitmapLayout layout;
    IconImage shape;
  };
  std::vector<Member> members(count);
  std::size_t decodedBytes = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t e = kDirectoryBytes + n * kEntryBytes;
    Member &m = members[n];
    m.entry = Entry{*v.U32(e + 8), *v.U32(e + 12), *v.U16(e + 4), *v.U16(e + 6)};
    if (m.entry.bytesInRes == 0 || !v.Has(m.entry.imageOffset, m.entry.bytesInRes))
      return DecodedIcons::Refused("member past the end of the file");
    m.bytes = v.Sub(m.entry.imageOffset, m.entry.bytesInRes);
    m.png = LooksLikePng(m.bytes);
    if (m.png) {
      if (!PngShape(m.bytes, m.shape)) return DecodedIcons::Refused("bad PNG image");
    } else {
      if (auto why = ParseBitmapMember(ByteView(m.bytes), m.layout); !why.empty()) return DecodedIcons::Refused(why);
      m.shape.cx = static_cast<LONG>(m.layout.cx);
      m.shape.cy = static_cast<LONG>(m.layout.cy);
      m.shape.bitCount = m.layout.bitCount;
    }
    m.shape.fPointer = cursor;
    decodedBytes += static_cast<std::size_t>(m.shape.cx) * static_cast<std::size_t>(m.shape.cy) * (sizeof(Pel) + 3);
    if (decodedBytes > kMaxDecodedBytes) return DecodedIcons::Refused("image too large");
  }

  auto decode = [&](const Member &m, IconImage &image) -> DecodedIcons {
    if (m.png) {
      DecodedIcons png = DecodePng(m.bytes);
      if (!png) return png;
      image = std::move(png.images.front());
    } else {
      image = DecodeBitmapMember(ByteView(m.bytes), m.layout);
    }
    if (cursor) {
      image.fPointer = TRUE;
      image.xHotspot = m.entry.hotX;
      image.yHotspot = image.cy - 1 - static_cast<LONG>(m.entry.hotY);
    }
    return {};
  };

  DecodedIcons result;
  if (choice && !members.empty()) {
    std::vector<IconImage> shapes;
    for (const Member &m : members) shapes.push_back(m.shape);
    const IconImage *best = ChooseIconMember(shapes, choice->SizeFor(cursor), choice->enlarge);
    IconImage image;
    if (DecodedIcons failed = decode(members[static_cast<std::size_t>(best - shapes.data())], image); !failed)
      return failed;
    result.images.push_back(std::move(image));
    return result;
  }
  for (const Member &m : members) {
    IconImage image;
    if (DecodedIcons failed = decode(m, image); !failed) return failed;
    result.images.push_back(std::move(image));
  }
  return result;
}

}  // namespace pm
