#include "dbcs/dbcs.h"

namespace {

// Walks s character by character and returns the first (or, with wantLast,
// the last) character equal to c; a double-byte character is never compared
// with a single byte, nor a single byte with a double-byte character.
PSZ FindCharacter(PCSZ s, int c, bool wantLast) {
  const auto *p = reinterpret_cast<const UCHAR *>(s);
  if (c == 0) {
    while (*p != 0) ++p;
    return const_cast<PSZ>(reinterpret_cast<PCSZ>(p));
  }
  const auto high = static_cast<UCHAR>((c >> 8) & 0xFF);
  const auto low = static_cast<UCHAR>(c & 0xFF);
  const bool wantDouble = IsDbcsLeadByte(high);
  const UCHAR *found = nullptr;
  while (*p != 0) {
    if (IsDbcsLeadByte(*p)) {
      // A lead byte right before the terminator is one character on its own.
      if (p[1] == 0) break;
      if (wantDouble && p[0] == high && p[1] == low) {
        found = p;
        if (!wantLast) break;
      }
      p += 2;
    } else {
      if (!wantDouble && *p == low) {
        found = p;
        if (!wantLast) break;
      }
      ++p;
    }
  }
  return const_cast<PSZ>(reinterpret_cast<PCSZ>(found));
}

}  // namespace

PSZ mc_strchr(PCSZ s, int c) { return FindCharacter(s, c, false); }

PSZ mc_strrchr(PCSZ s, int c) { return FindCharacter(s, c, true); }
