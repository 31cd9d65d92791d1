#include "dbcs/dbcs.h"

#include <cstddef>

namespace {

// The tokenizer keeps one position for the whole process, not one per thread:
// callers finish one string before they start the next.
PSZ savedPosition;
bool savedValid;

// The delimiter set split into single bytes and double-byte characters.
struct DelimiterSet {
  const UCHAR *set;
  std::size_t singleCount = 0;
  std::size_t doubleCount = 0;
  UCHAR single[DBCS_TYPE_ENTRIES];
  UCHAR lead[DBCS_TYPE_ENTRIES];
  UCHAR trail[DBCS_TYPE_ENTRIES];
};

// Splits delims; a lead byte at the very end of the set has no trail byte and
// can match nothing, so it is dropped. Sets longer than the table are cut
// there: a longer set repeats a byte.
void SplitDelimiters(PCSZ delims, DelimiterSet &d) {
  const auto *p = reinterpret_cast<const UCHAR *>(delims);
  while (*p != 0) {
    if (IsDbcsLeadByte(*p)) {
      if (p[1] == 0) break;
      if (d.doubleCount < DBCS_TYPE_ENTRIES) {
        d.lead[d.doubleCount] = p[0];
        d.trail[d.doubleCount] = p[1];
        ++d.doubleCount;
      }
      p += 2;
    } else {
      if (d.singleCount < DBCS_TYPE_ENTRIES) d.single[d.singleCount++] = *p;
      ++p;
    }
  }
}

// The length of the delimiter character at p (1 or 2), or 0 when the
// character at p is no delimiter. p never points at the terminating zero.
std::size_t DelimiterAt(const UCHAR *p, const DelimiterSet &d) {
  if (IsDbcsLeadByte(*p)) {
    // A lead byte right before the terminator is one character on its own.
    if (p[1] == 0) return 0;
    for (std::size_t i = 0; i < d.doubleCount; ++i) {
      if (d.lead[i] == p[0] && d.trail[i] == p[1]) return 2;
    }
    return 0;
  }
  for (std::size_t i = 0; i < d.singleCount; ++i) {
    if (d.single[i] == *p) return 1;
  }
  return 0;
}

// The length of the character at p, which is not the terminating zero.
std::size_t CharacterAt(const UCHAR *p) { return (IsDbcsLeadByte(*p) && p[1] != 0) ? 2 : 1; }

}  // namespace

PSZ mc_strtok(PSZ s, PCSZ delims) {
  if (s == nullptr) {
    if (!savedValid) return nullptr;
    s = savedPosition;
  }
  if (*s == 0) {
    savedValid = false;
    return nullptr;
  }
  DelimiterSet d;
  SplitDelimiters(delims, d);
  if (d.singleCount == 0 && d.doubleCount == 0) {
    savedValid = false;
    return s;
  }

  auto *p = reinterpret_cast<UCHAR *>(s);
  for (;;) {
    if (*p == 0) {
      savedValid = false;
      return nullptr;
    }
    std::size_t n = DelimiterAt(p, d);
    if (n == 0) break;
    p += n;
  }

  auto *token = p;
  while (*p != 0) {
    std::size_t n = DelimiterAt(p, d);
    if (n != 0) {
      *p = 0;
      savedPosition = reinterpret_cast<PSZ>(p + n);
      savedValid = true;
      return reinterpret_cast<PSZ>(token);
    }
    p += CharacterAt(p);
  }
  savedValid = false;
  return reinterpret_cast<PSZ>(token);
}
