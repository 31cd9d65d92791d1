// Device-independent bitmap formats: reading and writing the header and
// colour table of BITMAPINFOHEADER2 / BITMAPINFO2 records in their short and
// long forms, checked sizes, and turning scan lines into pels and back.
#pragma once

#include "gpi/surface.h"

#include <pm/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace pm {

// The header of a record, widened to the 64-byte form (cbFix 64); fields
// beyond the record's cbFix are zero. nullopt for a cbFix that is not 12 or
// 16 to 64. Only the header bytes are read.
std::optional<BITMAPINFOHEADER2> ReadBitmapHeader(const void *record);

// True for a format a bitmap can have: 1 plane, 1/4/8/24 bits per pel,
// uncompressed, 1 to BITMAP_MAX_SIDE pels each way, bits within BITMAP_MAX_BYTES.
bool BitmapFormatValid(const BITMAPINFOHEADER2 &header);

// Bytes of one scan line padded to 32 bits, and of cy lines; nullopt on overflow.
std::optional<std::size_t> ScanLineBytes(ULONG bitCount, ULONG cx);
std::optional<std::size_t> ScanLinesBytes(ULONG bitCount, ULONG cx, ULONG cy);

// Entries of a full colour table: 2^bitCount up to 8 bits per pel, none above.
std::size_t ColorTableEntries(ULONG bitCount);

// The colour table of a record, which starts cbFix bytes into it (3-byte
// entries for cbFix 12). Full length; entries beyond a nonzero cclrUsed are 0.
std::vector<RGB2> ReadColorTable(const void *record, const BITMAPINFOHEADER2 &header);
// Writes the table behind the record's header in the record's own form.
void WriteColorTable(void *record, std::span<const RGB2> table);
// Writes width and height into a record of either form.
void WriteBitmapSize(void *record, ULONG cx, ULONG cy);
// Writes the first cbFix bytes of header (12, or 16 to 64) into out.
bool WriteBitmapHeader(const BITMAPINFOHEADER2 &header, void *out);

// The table used when bits must be made in a format the bitmap does not have.
std::vector<RGB2> StandardColorTable(ULONG bitCount);

Pel PelOfEntry(const RGB2 &entry);

// Scan lines (bottom line first) to pels; bits must hold cy lines.
void DecodeDibRows(std::span<const BYTE> bits, ULONG bitCount, std::span<const RGB2> table, Surface &out,
                   LONG firstLine = 0);
// Pels of lines [first, first + count) to scan lines, each pel mapped to the
// nearest table entry below 24 bits per pel.
std::vector<BYTE> EncodeDibRows(const Surface &pels, ULONG bitCount, std::span<const RGB2> table, LONG first,
                                LONG count);

// The colour index (or, at 24 bits, 0x00RRGGBB) of pel x in a scan line.
ULONG DibPelValue(const BYTE *line, ULONG bitCount, LONG x);

}  // namespace pm
