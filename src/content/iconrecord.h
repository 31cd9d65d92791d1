// The layout of an icon record: the pointer's POINTERINFO, the two bitmap
// headers, then the information block and bits of the mask and of the colour
// bitmap, each section's size following from its bitmap header.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr std::uint64_t ICON_RECORD_HEAD = 28 + 64 + 64;
// No record holds more than this in its four variable sections.
inline constexpr std::uint64_t ICON_RECORD_MAX_BODY = 16u << 20;
// The information block keeps a 16-byte header before its colour table.
inline constexpr std::uint64_t ICON_INFO_HEAD = 16;

struct IconSectionSizes {
  std::uint64_t info;
  std::uint64_t bits;
};

// Sizes of one bitmap's information block and bits as its header gives them.
// Saturates at UINT64_MAX instead of wrapping for absurd headers.
IconSectionSizes IconSectionSizesOf(const BITMAPINFOHEADER2 &head);

// The whole record length for the two headers (saturating like the sizes).
std::uint64_t IconRecordLength(const BITMAPINFOHEADER2 &ptrHead, const BITMAPINFOHEADER2 &clrHead);

// Where an icon record is read from.
class IconRecordSource {
 public:
  virtual ~IconRecordSource() = default;
  // All n bytes, or false when the source ends first (what was there is consumed).
  virtual bool Read(void *dest, std::size_t n) = 0;
};

// Reads one icon record like ReadIcon and also tells whether the source held
// all of its declared bytes; a record cut short consumes the source to its end.
HPOINTER ReadIconRecord(HWND hwnd, IconRecordSource &in, bool *complete);
// The same record as a pointer made only when it is first drawn or asked
// about: the handle comes now, as ReadIconRecord's would, and the record
// refused for what would refuse it there.
HPOINTER ReadIconRecordLater(HWND hwnd, IconRecordSource &in, bool *complete);
// The same over a stream, which is left just behind what was read.
HPOINTER ReadIconRecord(HWND hwnd, std::FILE *fPtr, bool *complete);
