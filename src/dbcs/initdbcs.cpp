#include "dbcs/dbcs.h"

#include <pm/dos.h>

#include <cstring>

namespace {

// One array holds both tables: the extended entries end where entry 0 of
// _dbcs_type is, so signed and unsigned lookups share that cell.
UCHAR dbcsStorage[EXTENDED_DBCS_TYPE_ENTRIES - 1 + DBCS_TYPE_ENTRIES];

}  // namespace

UCHAR *const _extended_dbcs_type = dbcsStorage;
UCHAR *const _dbcs_type = dbcsStorage + EXTENDED_DBCS_TYPE_ENTRIES - 1;
int _dbcs_cp;

int BuildDbcsTable(const UCHAR *pRanges, ULONG cb) {
  std::memset(_dbcs_type, 0, DBCS_TYPE_ENTRIES);
  ULONG i = 0;
  for (; i + 1 < cb; i += 2) {
    UCHAR first = pRanges[i];
    UCHAR last = pRanges[i + 1];
    if (first == 0 && last == 0) break;
    // Byte 0 ends every string, so it never begins a character.
    for (int b = first == 0 ? 1 : first; b <= last; ++b) _dbcs_type[b + 1] = 1;
  }
  for (int e = 0; e < EXTENDED_DBCS_TYPE_ENTRIES; ++e) _extended_dbcs_type[e] = _dbcs_type[e + 129];
  _dbcs_cp = (cb >= 2 && (pRanges[0] != 0 || pRanges[1] != 0)) ? 1 : 0;
  return _dbcs_cp;
}

int initdbcs() {
  UCHAR ranges[DBCS_RANGE_BUFFER_SIZE] = {};
  COUNTRYCODE cc = {0, 0};
  if (DosQueryDBCSEnv(sizeof ranges, &cc, reinterpret_cast<PCH>(ranges)) != 0) {
    std::memset(ranges, 0, sizeof ranges);
  }
  return BuildDbcsTable(ranges, sizeof ranges);
}
