// WinQuerySysPointer: each system pointer is made from its icon file once,
// on first use, and kept for the life of the process.
#include "image/sys_pointers.h"

#include "image/icon_pointer.h"

#include <pm/gpi.h>
#include <pm/icon.h>

#include <map>
#include <mutex>

namespace pm {

namespace {

std::span<const std::byte> FileOf(LONG id) {
  for (const SysPointerImage &image : SysPointerImages())
    if (image.id == id) return image.file;
  return {};
}

}  // namespace

}  // namespace pm

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL fCopy) {
  std::span<const std::byte> file = pm::FileOf(iptr);
  if (file.empty()) return NULLHANDLE;
  if (fCopy) return pm::PointerFromIconFile(file);
  static std::mutex mutex;
  static std::map<LONG, HPOINTER> made;
  std::lock_guard lock(mutex);
  auto [it, fresh] = made.try_emplace(iptr, NULLHANDLE);
  if (fresh) it->second = pm::PointerFromIconFile(file);
  return it->second;
}
