#include "content/iconrecord.h"

namespace {

constexpr std::uint64_t kSaturated = UINT64_MAX;

std::uint64_t Multiply(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  return __builtin_mul_overflow(a, b, &r) ? kSaturated : r;
}

std::uint64_t Add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  return __builtin_add_overflow(a, b, &r) ? kSaturated : r;
}

}  // namespace

IconSectionSizes IconSectionSizesOf(const BITMAPINFOHEADER2 &head) {
  // A scan line is padded to whole 32-bit words.
  std::uint64_t row = (static_cast<std::uint64_t>(head.cBitCount) * head.cx + 31) / 32 * 4;
  IconSectionSizes sizes;
  sizes.bits = Multiply(Multiply(head.cPlanes, head.cy), row);
  // Stored records carry three bytes per colour after a 68-byte header, not a
  // full table of four-byte entries; the next section starts right after.
  sizes.info = head.cBitCount < 32 ? 68 + 3 * (std::uint64_t{1} << head.cBitCount) : 68;
  return sizes;
}

std::uint64_t IconRecordLength(const BITMAPINFOHEADER2 &ptrHead, const BITMAPINFOHEADER2 &clrHead) {
  IconSectionSizes ptr = IconSectionSizesOf(ptrHead);
  IconSectionSizes clr = IconSectionSizesOf(clrHead);
  return Add(Add(Add(Add(ICON_RECORD_HEAD, ptr.info), ptr.bits), clr.info), clr.bits);
}
