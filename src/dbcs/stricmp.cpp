#include "dbcs/dbcs.h"

namespace {

// The lower-case mapping of the default locale: only A to Z change.
UCHAR FoldCase(UCHAR b) { return (b >= 'A' && b <= 'Z') ? static_cast<UCHAR>(b - 'A' + 'a') : b; }

// Folds b unless it is the trail byte of a double-byte character; a lead byte
// marks the next byte of its string as a trail byte.
UCHAR FoldUnlessDbcs(UCHAR b, bool &trail) {
  if (trail) {
    trail = false;
    return b;
  }
  if (IsDbcsLeadByte(b)) {
    trail = true;
    return b;
  }
  return FoldCase(b);
}

}  // namespace

int mc_stricmp(PCSZ s1, PCSZ s2) {
  const auto *p1 = reinterpret_cast<const UCHAR *>(s1);
  const auto *p2 = reinterpret_cast<const UCHAR *>(s2);
  bool trail1 = false;
  bool trail2 = false;
  UCHAR b1 = 0;
  UCHAR b2 = 0;
  for (std::size_t i = 0;; ++i) {
    b1 = p1[i];
    b2 = p2[i];
    if (b1 == 0 || b2 == 0) break;
    b1 = FoldUnlessDbcs(b1, trail1);
    b2 = FoldUnlessDbcs(b2, trail2);
    if (b1 != b2) break;
  }
  if (b1 < b2) return -1;
  return b1 > b2 ? 1 : 0;
}

std::string mc_foldkey(PCSZ s) {
  std::string key;
  bool trail = false;
  for (const auto *p = reinterpret_cast<const UCHAR *>(s); *p != 0; ++p)
    key.push_back(static_cast<char>(FoldUnlessDbcs(*p, trail)));
  return key;
}
