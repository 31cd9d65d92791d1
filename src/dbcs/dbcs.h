// Lead-byte table of the process code page and the string routines that treat
// a lead byte and the byte after it as one character: never split, never
// matched against a single-byte character, never case-folded.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <string>

inline constexpr int DBCS_TYPE_ENTRIES = 257;
inline constexpr int EXTENDED_DBCS_TYPE_ENTRIES = 128;
// The size of the buffer DosQueryDBCSEnv fills: at most 86 (first, last) pairs.
inline constexpr ULONG DBCS_RANGE_BUFFER_SIZE = 172;

// Entry b + 1 is 1 when byte b is a lead byte; entry 0 stands for EOF (-1).
extern UCHAR *const _dbcs_type;
// Copies of the entries of 0x80..0xFF placed directly in front of entry 0, so
// that the table can also be indexed with a signed char plus one. Its last
// element is entry 0 of _dbcs_type.
extern UCHAR *const _extended_dbcs_type;
// 1 when the process code page has at least one lead-byte range.
extern int _dbcs_cp;

inline bool IsDbcsLeadByte(UCHAR b) { return _dbcs_type[b + 1] != 0; }

// Builds the table from the code page of the process; returns _dbcs_cp.
int initdbcs();
// Builds the table from a buffer of (first, last) pairs ended by a pair of
// zeros, read no further than cb bytes; returns _dbcs_cp.
int BuildDbcsTable(const UCHAR *pRanges, ULONG cb);

// Splits s (or, with a null s, the string of the previous call) at the
// characters of delims. One saved position serves the whole process.
PSZ mc_strtok(PSZ s, PCSZ delims);
// First and last occurrence of c: a double-byte character has its lead byte
// in bits 8-15 and its trail byte in bits 0-7.
PSZ mc_strchr(PCSZ s, int c);
PSZ mc_strrchr(PCSZ s, int c);
// Case-insensitive order of s1 relative to s2: -1, 0 or 1.
int mc_stricmp(PCSZ s1, PCSZ s2);
// The length of the longest start of the cb bytes at s that takes at most
// limit bytes and does not end inside a double-byte character; a lead byte
// that is the last of the cb bytes stands alone.
std::size_t mc_fitlen(PCSZ s, std::size_t cb, std::size_t limit);
// The key under which strings are equal exactly when mc_stricmp finds them
// equal: A to Z in lower case, double-byte characters as they stand.
std::string mc_foldkey(PCSZ s);
