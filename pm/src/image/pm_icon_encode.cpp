/*
 * Turns icon and pointer pictures into the bytes of one file in two passes. PlanMember checks each
 * member, collects its colours and works out its byte counts; when all members pass, offsets are
 * handed out and the headers written. PackLine then sets the bits directly in the zero-filled rest
 * of the buffer. The passes meet in Plan: headers name offsets that lie behind the last header, so
 * the sizes planned must match what the writing loop emits, byte for byte.
 */
#include "image/pm_icon_encode.h"

#include "base/byte_stream.h"
#include "image/dib_rows.h"

#include <algorithm>
#include <map>

namespace pm {

namespace {

// The sum of what EncodePmIconFile writes for a BA header: type 2, size 4, next offset 4, display
// size 2 + 2. A field added there must be counted here, or the offsets in the file no longer fit.
constexpr std::size_t kArrayHeaderBytes = 14;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 64;

// The two-letter type of a header, such as "BA" or "CI".
void WriteType(ByteWriter &w, const char *type) {
  w.U8(static_cast<BYTE>(type[0]));
  w.U8(static_cast<BYTE>(type[1]));
}

// What one member needs written, worked out before anything is laid out.
struct Plan {
  // Borrowed from the caller's span, which has to outlive the plan.
  const IconImage *image = nullptr;
  bool color = false;
  USHORT bitCount = 1;  // of the colour bitmap
  std::vector<Pel> palette;
  // Stays empty for a member without a colour bitmap.
  std::vector<ULONG> values;  // colour index or 0x00RRGGBB per pel
  std::size_t headerBytes = 0;
  std::size_t maskBits = 0, colorBits = 0;
  ULONG maskOffset = 0, colorOffset = 0;
};

// The weights add up to 1000, so luma runs from 0 to 255000 and the cut needs no division. Pure
// green gives 587 * 255 = 149685 and counts as white; pure red gives 76245 and counts as black.
bool IsWhite(Pel p) {
  const unsigned luma = 299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF);
  return luma >= 128 * 1000;
}

// Pels under a set AND mask bit are passed over, so a stray colour there does not cost the member
// a colour bitmap.
bool OnlyBlackAndWhite(const IconImage &image) {
  for (std::size_t i = 0; i < image.pels.size(); ++i)
    if (!image.andMask[i] && image.pels[i] != 0 && image.pels[i] != MakePel(255, 255, 255)) return false;
  return true;
}

// Returns an empty string when the member can be written, otherwise the reason. A refused plan may
// be half filled and must not be used.
std::string PlanMember(const IconImage &image, Plan &plan) {
  // Negative sizes become 0 first, as a direct cast would turn them into huge unsigned numbers.
  // The vectors must all hold cx * cy entries because later loops index them by the same pel
  // number.
  if (!ImageSizeAllowed(static_cast<ULONG>(std::max<LONG>(image.cx, 0)), static_cast<ULONG>(std::max<LONG>(image.cy, 0))) ||
      image.pels.size() != static_cast<std::size_t>(image.cx) * static_cast<std::size_t>(image.cy) ||
      image.andMask.size() != image.pels.size() || image.xorMask.size() != image.pels.size())
    return "bad member size";
  plan.image = &image;
  switch (image.bitCount) {
    case 1:
      // Black and white pictures need no colour bitmap; other two-colour ones get one.
      plan.color = !OnlyBlackAndWhite(image);
      plan.bitCount = 1;
      break;
    case 4: case 8: case 24: plan.color = true; plan.bitCount = image.bitCount; break;
    case 32: plan.color = true; plan.bitCount = 24; break;
    default: return "bad bit count";
  }
  plan.maskBits = *DibBitsBytes(1, static_cast<ULONG>(image.cx), 2 * static_cast<ULONG>(image.cy));
  // 14 + 14 + 64 and a two-entry colour table make 100 bytes. A 4-bit member adds 14 + 64 + 16 * 4
  // = 142 further down, 242 in all.
  plan.headerBytes = kArrayHeaderBytes + kFileHeaderBytes + kInfoHeaderBytes + 2 * 4;
  if (!plan.color) return {};

  plan.values.resize(image.pels.size());
  if (plan.bitCount <= 8) {
    const std::size_t limit = std::size_t{1} << plan.bitCount;
    std::map<Pel, ULONG> index;
    for (std::size_t i = 0; i < image.pels.size(); ++i) {
      // Hidden pels keep the value 0 from the resize and use up no place in the colour table.
      if (image.andMask[i]) continue;
      const Pel p = image.pels[i] & 0xFFFFFF;
      auto it = index.find(p);
      if (it == index.end()) {
        it = index.emplace(p, static_cast<ULONG>(plan.palette.size())).first;
        // Tested before the colour is added: a 4-bit member may have 16 colours and is refused at
        // the 17th.
        if (plan.palette.size() == limit)
          return "member " + std::to_string(image.cx) + "x" + std::to_string(image.cy) + " has more than " +
                 std::to_string(limit) + " colours";
        plan.palette.push_back(p);
      }
      plan.values[i] = it->second;
    }
    // The table is written at its full length for the bit count, with black in the unused places.
    plan.palette.resize(limit, 0);
  } else {
    for (std::size_t i = 0; i < image.pels.size(); ++i) plan.values[i] = image.andMask[i] ? 0 : image.pels[i] & 0xFFFFFF;
  }
  plan.colorBits = *DibBitsBytes(plan.bitCount, static_cast<ULONG>(image.cx), static_cast<ULONG>(image.cy));
  plan.headerBytes += kFileHeaderBytes + kInfoHeaderBytes + plan.palette.size() * 4;
  return {};
}

// The height is passed separately from the image because a mask's header states twice the
// picture's height.
void WriteBitmapHeader(ByteWriter &w, const char *type, const IconImage &image, ULONG offBits, ULONG cy,
                       USHORT bitCount, std::span<const Pel> palette) {
  WriteType(w, type);
  w.U32(static_cast<ULONG>(kFileHeaderBytes + kInfoHeaderBytes + palette.size() * 4));
  w.U16(static_cast<USHORT>(image.xHotspot));
  w.U16(static_cast<USHORT>(image.yHotspot));
  w.U32(offBits);
  w.U32(kInfoHeaderBytes);
  w.U32(static_cast<ULONG>(image.cx));
  w.U32(cy);
  w.U16(1);
  w.U16(bitCount);
  // The fields so far fill 4 + 4 + 4 + 2 + 2 = 16 bytes of the info header. Another field above
  // would have to raise this start value.
  for (std::size_t i = 16; i < kInfoHeaderBytes; ++i) w.U8(0);
  for (Pel p : palette) {
    w.U8(static_cast<BYTE>(p));
    w.U8(static_cast<BYTE>(p >> 8));
    w.U8(static_cast<BYTE>(p >> 16));
    w.U8(0);
  }
}

// Packs one scan line of values at bitCount bits into out, padded to 32 bits.
void PackLine(std::vector<std::byte> &out, std::size_t at, USHORT bitCount, LONG cx, auto valueAt) {
  // The 1-bit and 4-bit cases OR their bits in, so the line must be zero beforehand.
  for (LONG x = 0; x < cx; ++x) {
    const ULONG v = valueAt(x);
    switch (bitCount) {
      // The leftmost pel takes the highest bit: x = 10 lands in byte 1 at bit 7 - 2 = 5.
      case 1: out[at + x / 8] |= static_cast<std::byte>((v & 1) << (7 - x % 8)); break;
      case 4: out[at + x / 2] |= static_cast<std::byte>((v & 0xF) << (x % 2 == 0 ? 4 : 0)); break;
      case 8: out[at + x] = static_cast<std::byte>(v); break;
      default:
        out[at + 3 * x] = static_cast<std::byte>(v);
        out[at + 3 * x + 1] = static_cast<std::byte>(v >> 8);
        out[at + 3 * x + 2] = static_cast<std::byte>(v >> 16);
        break;
    }
  }
}

}  // namespace

EncodedIconFile EncodePmIconFile(std::span<const IconImage> members) {
  EncodedIconFile result;
  if (members.empty()) {
    result.error = "no members";
    return result;
  }
  std::vector<Plan> plans(members.size());
  std::size_t headers = 0;
  for (std::size_t m = 0; m < members.size(); ++m) {
    if (auto why = PlanMember(members[m], plans[m]); !why.empty()) {
      result.error = why;
      return result;
    }
    headers += plans[m].headerBytes;
  }
  // Bits start behind all headers. With two members of 100 header bytes each, the first mask
  // starts at 200 and its colour bits, if any, right after the mask.
  std::size_t offset = headers;
  for (Plan &p : plans) {
    p.maskOffset = static_cast<ULONG>(offset);
    offset += p.maskBits;
    p.colorOffset = static_cast<ULONG>(offset);
    offset += p.colorBits;
  }

  ByteWriter w;
  std::size_t at = 0;
  for (std::size_t m = 0; m < plans.size(); ++m) {
    const Plan &p = plans[m];
    const IconImage &image = *p.image;
    // Offset of the next BA header from the start of the file; 0 ends the chain.
    const ULONG next = m + 1 < plans.size() ? static_cast<ULONG>(at + p.headerBytes) : 0;
    WriteType(w, "BA");
    w.U32(static_cast<ULONG>(kArrayHeaderBytes + kFileHeaderBytes + kInfoHeaderBytes));
    w.U32(next);
    w.U16(image.cxDisplay);
    w.U16(image.cyDisplay);
    const char *type = image.fPointer ? (p.color ? "CP" : "PT") : (p.color ? "CI" : "IC");
    const Pel mono[2] = {0, MakePel(255, 255, 255)};
    WriteBitmapHeader(w, type, image, p.maskOffset, 2 * static_cast<ULONG>(image.cy), 1, mono);
    if (p.color) WriteBitmapHeader(w, type, image, p.colorOffset, static_cast<ULONG>(image.cy), p.bitCount, p.palette);
    at += p.headerBytes;
  }

  std::vector<std::byte> &out = result.bytes;
  out = w.Take();
  // Must come before any PackLine call: it makes room for the bits and supplies the zeros.
  out.resize(offset, std::byte{0});
  for (const Plan &p : plans) {
    const IconImage &image = *p.image;
    const std::size_t maskRow = *DibRowBytes(1, static_cast<ULONG>(image.cx));
    for (LONG y = 0; y < image.cy; ++y) {
      // XOR mask in the lower half, AND mask in the upper half.
      PackLine(out, p.maskOffset + static_cast<std::size_t>(y) * maskRow, 1, image.cx, [&](LONG x) -> ULONG {
        // Where the AND bit is set, the XOR bit is the image's own. A shown pel gets 0 in a colour
        // member, whose colour bitmap carries it, and its black or white in a monochrome one.
        const std::size_t i = image.Index(x, y);
        if (image.andMask[i]) return image.xorMask[i];
        return p.color ? 0 : IsWhite(image.pels[i]) ? 1 : 0;
      });
      PackLine(out, p.maskOffset + static_cast<std::size_t>(y + image.cy) * maskRow, 1, image.cx,
               [&](LONG x) -> ULONG { return image.andMask[image.Index(x, y)]; });
    }
    if (!p.color) continue;
    const std::size_t colorRow = *DibRowBytes(p.bitCount, static_cast<ULONG>(image.cx));
    for (LONG y = 0; y < image.cy; ++y)
      PackLine(out, p.colorOffset + static_cast<std::size_t>(y) * colorRow, p.bitCount, image.cx,
               [&](LONG x) { return p.values[image.Index(x, y)]; });
  }
  return result;
}

}  // namespace pm
