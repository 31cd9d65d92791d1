/*
 * Translates between bitmap records in caller memory, encoded scan lines and pels. Headers come in
 * two layouts told apart by their leading cbFix; ReadBitmapHeader brings both to one full
 * structure, and the writers follow the layout the caller's record announces. BitmapFormatValid is
 * the gate before the rest: the row and colour table code relies on its bit counts of 1, 4, 8 and
 * 24 and on sizes that do not overflow. DecodeDibRows and EncodeDibRows then convert between lines
 * and pels.
 */
#include "gpi/bitmap_format.h"

#include <pm/gpi.h>

#include <cstring>
#include <limits>

namespace pm {

namespace {

// The old header is a 4-byte cbFix and four 16-bit fields. The new one may be cut short, but must
// reach through cBitCount, which ends at byte 16.
constexpr ULONG kOldHeaderBytes = 12;
constexpr ULONG kMinNewHeaderBytes = 16;

ULONG HeaderBytes(const void *record) {
  ULONG cbFix;
  std::memcpy(&cbFix, record, sizeof cbFix);
  return cbFix;
}

bool HeaderBytesValid(ULONG cbFix) {
  return cbFix == kOldHeaderBytes || (cbFix >= kMinNewHeaderBytes && cbFix <= sizeof(BITMAPINFOHEADER2));
}

}  // namespace

std::optional<BITMAPINFOHEADER2> ReadBitmapHeader(const void *record) {
  if (!record) return std::nullopt;
  ULONG cbFix = HeaderBytes(record);
  if (!HeaderBytesValid(cbFix)) return std::nullopt;
  BITMAPINFOHEADER2 header{};
  const BYTE *bytes = static_cast<const BYTE *>(record);
  if (cbFix == kOldHeaderBytes) {
    USHORT fields[4];
    std::memcpy(fields, bytes + 4, sizeof fields);
    header.cx = fields[0];
    header.cy = fields[1];
    header.cPlanes = fields[2];
    header.cBitCount = fields[3];
  } else {
    // Fields cut by cbFix stay zero.
    std::memcpy(&header, bytes, cbFix);
  }
  // The result always claims the full length, so code that needs the place of the colour table
  // must take cbFix from the record itself.
  header.cbFix = sizeof(BITMAPINFOHEADER2);
  return header;
}

// out must have its cbFix set by the caller: it selects the layout and limits how many bytes are
// written.
bool WriteBitmapHeader(const BITMAPINFOHEADER2 &header, void *out) {
  if (!out) return false;
  ULONG cbFix = HeaderBytes(out);
  if (!HeaderBytesValid(cbFix)) return false;
  BYTE *bytes = static_cast<BYTE *>(out);
  if (cbFix == kOldHeaderBytes) {
    // The old layout has 16-bit sizes; a larger bitmap is refused before anything is written, not
    // truncated.
    if (header.cx > 0xFFFF || header.cy > 0xFFFF) return false;
    USHORT fields[4] = {static_cast<USHORT>(header.cx), static_cast<USHORT>(header.cy), header.cPlanes,
                        header.cBitCount};
    std::memcpy(bytes + 4, fields, sizeof fields);
    return true;
  }
  BITMAPINFOHEADER2 copy = header;
  // The caller's length is kept, so the record still describes its own extent.
  copy.cbFix = cbFix;
  std::memcpy(bytes, &copy, cbFix);
  return true;
}

std::optional<std::size_t> ScanLineBytes(ULONG bitCount, ULONG cx) {
  // Rounds up to whole 32-bit units, in 64 bits so the product cannot wrap. Five pels at 24 bits:
  // 120 + 31 = 151, 151 / 32 = 4, times 4 gives 16 bytes, of which 15 hold pels.
  std::uint64_t bits = std::uint64_t{bitCount} * cx + 31;
  std::uint64_t bytes = bits / 32 * 4;
  if (bytes > std::numeric_limits<std::size_t>::max()) return std::nullopt;
  return static_cast<std::size_t>(bytes);
}

std::optional<std::size_t> ScanLinesBytes(ULONG bitCount, ULONG cx, ULONG cy) {
  std::optional<std::size_t> row = ScanLineBytes(bitCount, cx);
  if (!row) return std::nullopt;
  std::size_t total;
  if (__builtin_mul_overflow(*row, static_cast<std::size_t>(cy), &total)) return std::nullopt;
  return total;
}

bool BitmapFormatValid(const BITMAPINFOHEADER2 &h) {
  if (h.cPlanes != 1) return false;
  if (h.cBitCount != 1 && h.cBitCount != 4 && h.cBitCount != 8 && h.cBitCount != 24) return false;
  if (h.ulCompression != 0) return false;
  if (h.cx == 0 || h.cy == 0 || h.cx > BITMAP_MAX_SIDE || h.cy > BITMAP_MAX_SIDE) return false;
  // The limit applies to the padded size, and a product that overflows counts as invalid.
  std::optional<std::size_t> bytes = ScanLinesBytes(h.cBitCount, h.cx, h.cy);
  return bytes && *bytes <= BITMAP_MAX_BYTES;
}

std::size_t ColorTableEntries(ULONG bitCount) { return bitCount <= 8 ? std::size_t{1} << bitCount : 0; }

// The table always has its full length: an 8-bit header with cclrUsed 16 reads 16 entries and
// leaves the other 240 black. Zero, or a count not below the full one, means all entries.
std::vector<RGB2> ReadColorTable(const void *record, const BITMAPINFOHEADER2 &header) {
  std::size_t entries = ColorTableEntries(header.cBitCount);
  std::vector<RGB2> table(entries, RGB2{0, 0, 0, 0});
  ULONG cbFix = HeaderBytes(record);
  std::size_t given = entries;
  if (header.cclrUsed != 0 && header.cclrUsed < entries) given = header.cclrUsed;
  const BYTE *p = static_cast<const BYTE *>(record) + cbFix;
  // Old tables have three bytes per entry, blue first; new ones add an options byte.
  std::size_t step = cbFix == kOldHeaderBytes ? 3 : 4;
  for (std::size_t i = 0; i < given; ++i, p += step) {
    table[i].bBlue = p[0];
    table[i].bGreen = p[1];
    table[i].bRed = p[2];
    table[i].fcOptions = step == 4 ? p[3] : 0;
  }
  return table;
}

void WriteColorTable(void *record, std::span<const RGB2> table) {
  ULONG cbFix = HeaderBytes(record);
  BYTE *p = static_cast<BYTE *>(record) + cbFix;
  if (cbFix == kOldHeaderBytes) {
    for (const RGB2 &e : table) {
      *p++ = e.bBlue;
      *p++ = e.bGreen;
      *p++ = e.bRed;
    }
  } else if (!table.empty()) {
    // Copied whole, since an RGB2 has the same four-byte form as an entry in the record.
    std::memcpy(p, table.data(), table.size() * sizeof(RGB2));
  }
}

void WriteBitmapSize(void *record, ULONG cx, ULONG cy) {
  BYTE *bytes = static_cast<BYTE *>(record);
  if (HeaderBytes(record) == kOldHeaderBytes) {
    USHORT size[2] = {static_cast<USHORT>(cx), static_cast<USHORT>(cy)};
    std::memcpy(bytes + 4, size, sizeof size);
  } else {
    ULONG size[2] = {cx, cy};
    std::memcpy(bytes + 4, size, sizeof size);
  }
}

std::vector<RGB2> StandardColorTable(ULONG bitCount) {
  auto entry = [](BYTE r, BYTE g, BYTE b) { return RGB2{b, g, r, 0}; };
  std::vector<RGB2> table;
  if (bitCount == 1) {
    table = {entry(0, 0, 0), entry(255, 255, 255)};
  } else if (bitCount == 4) {
    table = {entry(0, 0, 0),       entry(128, 0, 0),   entry(0, 128, 0),   entry(128, 128, 0),
             entry(0, 0, 128),     entry(128, 0, 128), entry(0, 128, 128), entry(204, 204, 204),
             entry(128, 128, 128), entry(255, 0, 0),   entry(0, 255, 0),   entry(255, 255, 0),
             entry(0, 0, 255),     entry(255, 0, 255), entry(0, 255, 255), entry(255, 255, 255)};
  } else if (bitCount == 8) {
    // The colour cube fills 216 entries, with blue changing fastest: r 1, g 2, b 3 lands at 36 +
    // 12 + 3 = 51.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) table.push_back(entry(r * 51, g * 51, b * 51));
    // Forty greys from 8 to 242 in steps of 6 bring the table to 256.
    for (int i = 0; i < 40; ++i) {
      BYTE v = static_cast<BYTE>(8 + i * 6);
      table.push_back(entry(v, v, v));
    }
  }
  return table;
}

Pel PelOfEntry(const RGB2 &e) { return MakePel(e.bRed, e.bGreen, e.bBlue); }

ULONG DibPelValue(const BYTE *line, ULONG bitCount, LONG x) {
  std::size_t ux = static_cast<std::size_t>(x);
  switch (bitCount) {
    case 1:
      // The leftmost pel is the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 = 5.
      // Four-bit pels likewise put the even x in the high half.
      return (line[ux / 8] >> (7 - ux % 8)) & 1;
    case 4:
      return ux % 2 ? line[ux / 2] & 0x0F : line[ux / 2] >> 4;
    case 8:
      return line[ux];
    default: {
      const BYTE *p = line + ux * 3;
      return MakePel(p[2], p[1], p[0]);
    }
  }
}

void DecodeDibRows(std::span<const BYTE> bits, ULONG bitCount, std::span<const RGB2> table, Surface &out,
                   LONG firstLine) {
  std::size_t row = *ScanLineBytes(bitCount, static_cast<ULONG>(out.Width()));
  // A partial line at the end of bits is ignored.
  std::size_t lines = row ? bits.size() / row : 0;
  for (std::size_t i = 0; i < lines; ++i) {
    LONG y = firstLine + static_cast<LONG>(i);
    if (y < 0 || y >= out.Height()) continue;
    const BYTE *line = bits.data() + i * row;
    Pel *dst = out.Row(y);
    for (LONG x = 0; x < out.Width(); ++x) {
      ULONG v = DibPelValue(line, bitCount, x);
      // An index past the end of the table becomes pel 0 instead of reading beyond it.
      dst[x] = bitCount == 24 ? v : (v < table.size() ? PelOfEntry(table[v]) : 0);
    }
  }
}

namespace {

// Compares squared RGB distances; on a tie the lower index wins. In the standard 1-bit table, grey
// 128 is 49152 from black and 48387 from white, so it becomes 1.
ULONG NearestEntry(Pel pel, std::span<const RGB2> table) {
  LONG r = (pel >> 16) & 0xFF, g = (pel >> 8) & 0xFF, b = pel & 0xFF;
  ULONG best = 0;
  LONG bestDistance = std::numeric_limits<LONG>::max();
  for (std::size_t i = 0; i < table.size(); ++i) {
    LONG dr = r - table[i].bRed, dg = g - table[i].bGreen, db = b - table[i].bBlue;
    LONG d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<ULONG>(i);
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

std::vector<BYTE> EncodeDibRows(const Surface &pels, ULONG bitCount, std::span<const RGB2> table, LONG first,
                                LONG count) {
  std::size_t row = *ScanLineBytes(bitCount, static_cast<ULONG>(pels.Width()));
  // Starting from zero matters: pels below 8 bits are ORed into their bytes, and the padding is
  // not written again.
  std::vector<BYTE> bits(row * static_cast<std::size_t>(count), 0);
  for (LONG i = 0; i < count; ++i) {
    // Unlike decoding, rows are not checked here; first and count must lie within pels.
    const Pel *src = pels.Row(first + i);
    BYTE *line = bits.data() + static_cast<std::size_t>(i) * row;
    for (LONG x = 0; x < pels.Width(); ++x) {
      std::size_t ux = static_cast<std::size_t>(x);
      if (bitCount == 24) {
        line[ux * 3] = static_cast<BYTE>(src[x]);
        line[ux * 3 + 1] = static_cast<BYTE>(src[x] >> 8);
        line[ux * 3 + 2] = static_cast<BYTE>(src[x] >> 16);
        continue;
      }
      ULONG v = NearestEntry(src[x], table);
      if (bitCount == 1)
        line[ux / 8] |= static_cast<BYTE>(v << (7 - ux % 8));
      else if (bitCount == 4)
        line[ux / 2] |= static_cast<BYTE>(ux % 2 ? v : v << 4);
      else
        line[ux] = static_cast<BYTE>(v);
    }
  }
  return bits;
}

}  // namespace pm
