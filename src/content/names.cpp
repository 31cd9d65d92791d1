#include "content/names.h"

#include "dbcs/dbcs.h"

#include <cstring>

BOOL IsDriveOrNetworkName(PCSZ psz) {
  return (psz[0] != '\0' && psz[1] == ':') || (psz[0] == '\\' && psz[1] == '\\');
}

BOOL IsAbsoluteName(PCSZ psz) { return IsDriveOrNetworkName(psz) || psz[0] == '/'; }

BOOL HasPathSeparator(PCSZ psz) { return mc_strchr(psz, '\\') != nullptr || mc_strchr(psz, '/') != nullptr; }

PCSZ BaseNameOf(PCSZ name) {
  PCSZ back = mc_strrchr(name, '\\');
  PCSZ slash = mc_strrchr(name, '/');
  // Both point into name, so they compare; either may be missing.
  PCSZ last = back == nullptr ? slash : slash == nullptr ? back : (back > slash ? back : slash);
  return last != nullptr ? last + 1 : name;
}

std::string DirectoryOf(PCSZ name) {
  PCSZ base = BaseNameOf(name);
  return std::string(name, static_cast<std::size_t>(base - name));
}

BOOL JoinName(PSZ pszBuf, std::size_t cb, std::string_view first, PCSZ second) {
  const std::size_t cchSecond = std::strlen(second);
  if (cb == 0) return FALSE;
  if (first.size() >= cb || cchSecond >= cb - first.size()) {
    pszBuf[0] = '\0';
    return FALSE;
  }
  // An empty view may have no storage at all, which memcpy must not be handed.
  if (!first.empty()) std::memcpy(pszBuf, first.data(), first.size());
  std::memcpy(pszBuf + first.size(), second, cchSecond + 1);
  return TRUE;
}
