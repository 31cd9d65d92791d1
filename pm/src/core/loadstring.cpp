/*
 * Copies a string resource into a caller's buffer, cut to leave room for the terminating zero: a
 * buffer of 4 takes at most 3 bytes.
 */
#include "core/resources.h"

#include <pm/res.h>

#include <algorithm>
#include <cstring>

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchBufferMax, PSZ pszBuffer) {
  if (!pszBuffer || cchBufferMax <= 0) return 0;
  std::span<const std::byte> text = pm::FindResource(hmod, pm::ResourceType::String, id);
  std::size_t length = std::min(text.size(), static_cast<std::size_t>(cchBufferMax - 1));
  if (length) std::memcpy(pszBuffer, text.data(), length);
  pszBuffer[length] = 0;
  return static_cast<LONG>(length);
}
