/*
 * Steps over whole characters until the next one would exceed limit.
 */
#include "dbcs/dbcs.h"

std::size_t mc_fitlen(PCSZ s, std::size_t cb, std::size_t limit) {
  std::size_t len = 0;
  while (len < cb) {
    std::size_t step = (IsDbcsLeadByte(static_cast<UCHAR>(s[len])) && len + 1 < cb) ? 2 : 1;
    // len never passes limit, so the subtraction cannot wrap.
    if (step > limit - len) break;
    len += step;
  }
  return len;
}
