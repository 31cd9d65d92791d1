#include "image/ico_decode.h"

#include "image/byte_view.h"
#include "image/dib_rows.h"
#include "image/png_read.h"

#include <string>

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

std::string DecodeBitmapMember(const ByteView &v, IconImage &out) {
  const auto headerBytes = v.U32(0);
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
  const auto cx = static_cast<ULONG>(width), cy = static_cast<ULONG>(height / 2);
  if (!ImageSizeAllowed(cx, cy)) return "image too large";
  if (planes > 1) return "bad plane count";
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return "bad bit count";
  if (compression != 0) return "compressed bitmaps are not supported";

  std::size_t tableCount = 0;
  if (bitCount <= 8) {
    const ULONG full = ULONG{1} << bitCount;
    if (clrUsed > full) return "bad colour count";
    tableCount = clrUsed != 0 ? clrUsed : full;
  } else {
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

  out = BlankImage(static_cast<LONG>(cx), static_cast<LONG>(cy), bitCount);
  const std::size_t colorRow = *DibRowBytes(bitCount, cx), maskRow = *DibRowBytes(1, cx);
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
      if (out.alpha.empty() && andBit) out.pels[i] = 0;
    }
  }
  return {};
}

}  // namespace

bool LooksLikeIcoFile(std::span<const std::byte> bytes) {
  const ByteView v(bytes);
  const auto reserved = v.U16(0), type = v.U16(2), count = v.U16(4);
  return reserved == 0 && (type == 1 || type == 2) && count && *count > 0;
}

DecodedIcons DecodeIcoFile(std::span<const std::byte> bytes) {
  const ByteView v(bytes);
  if (!LooksLikeIcoFile(bytes)) return DecodedIcons::Refused("not an .ico file");
  const bool cursor = *v.U16(2) == 2;
  const std::size_t count = *v.U16(4);
  if (count > kMaxMembers) return DecodedIcons::Refused("too many members");
  if (!v.Has(kDirectoryBytes, count * kEntryBytes)) return DecodedIcons::Refused("directory cut short");

  DecodedIcons result;
  std::size_t decodedBytes = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t e = kDirectoryBytes + n * kEntryBytes;
    const Entry entry{*v.U32(e + 8), *v.U32(e + 12), *v.U16(e + 4), *v.U16(e + 6)};
    if (entry.bytesInRes == 0 || !v.Has(entry.imageOffset, entry.bytesInRes))
      return DecodedIcons::Refused("member past the end of the file");
    const auto member = v.Sub(entry.imageOffset, entry.bytesInRes);

    IconImage image;
    if (LooksLikePng(member)) {
      DecodedIcons png = DecodePng(member);
      if (!png) return png;
      image = std::move(png.images.front());
    } else if (auto why = DecodeBitmapMember(ByteView(member), image); !why.empty()) {
      return DecodedIcons::Refused(why);
    }
    decodedBytes += image.pels.size() * (sizeof(Pel) + 3);
    if (decodedBytes > kMaxDecodedBytes) return DecodedIcons::Refused("image too large");
    if (cursor) {
      image.fPointer = TRUE;
      image.xHotspot = entry.hotX;
      image.yHotspot = image.cy - 1 - static_cast<LONG>(entry.hotY);
    }
    result.images.push_back(std::move(image));
  }
  return result;
}

}  // namespace pm
