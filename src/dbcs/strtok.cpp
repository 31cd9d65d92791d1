#include "dbcs/dbcs.h"

#include <cstddef>
#include <cstdint>

namespace {

// The tokenizer keeps one position for the whole process, not one per thread:
// callers finish one string before they start the next.
PSZ savedPosition;
bool savedValid;

// The delimiter set split into single bytes (a bit each) and double-byte
// characters.
struct DelimiterSet {
  std::uint64_t single[4] = {0, 0, 0, 0};
  bool any = false;
  std::size_t doubleCount = 0;
  UCHAR lead[DBCS_TYPE_ENTRIES];
  UCHAR trail[DBCS_TYPE_ENTRIES];

  bool IsSingle(UCHAR b) const { return (single[b >> 6] >> (b & 63)) & 1; }
};

// Splits delims; a lead byte at the very end of the set has no trail byte and
// can match nothing, so it is dropped. Double-byte delimiters beyond the
// table's size are repeats and are left out.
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
      d.any = true;
      p += 2;
    } else {
      d.single[*p >> 6] |= std::uint64_t{1} << (*p & 63);
      d.any = true;
      ++p;
    }
  }
}

// The length of the delimiter character at p (1 or 2), or 0 when the
// character at p is no delimiter. p never points at the terminating zero.
inline std::size_t DelimiterAt(const UCHAR *p, const DelimiterSet &d) {
  if (!IsDbcsLeadByte(*p)) return d.IsSingle(*p) ? 1 : 0;
  // A lead byte right before the terminator is one character on its own.
  if (p[1] == 0) return 0;
  for (std::size_t i = 0; i < d.doubleCount; ++i) {
    if (d.lead[i] == p[0] && d.trail[i] == p[1]) return 2;
  }
  return 0;
}

// The length of the character at p, which is not the terminating zero.
inline std::size_t CharacterAt(const UCHAR *p) { return (IsDbcsLeadByte(*p) && p[1] != 0) ? 2 : 1; }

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
  if (!d.any) {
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
