// WinLoadFileIcon and WinFreeFileIcon.
#include "dos/hostpath.h"
#include "base/regular_file.h"
#include "image/file_icon_prefetch.h"
#include "image/icon_pointer.h"

#include <pm/gpi.h>
#include <pm/icon.h>

#include <vector>

namespace {

// No icon file of the sizes the decoders accept comes near this.
constexpr std::size_t kMaxIconFileBytes = std::size_t{32} << 20;

}  // namespace

namespace pm {

std::unique_ptr<Pointer> PointerRecordFromFile(const std::string &name) {
  const auto path = MapHostPath(name);
  // A name that maps to no host path gives null at once, while a file that cannot be read goes to
  // the decoder as empty data.
  if (!path) return nullptr;
  auto bytes = ReadRegularFile(*path, kMaxIconFileBytes);
  return PointerRecordFromIconFile(bytes ? *bytes : std::vector<std::byte>{});
}

}  // namespace pm

HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL) {
  if (pszFileName == nullptr || *pszFileName == '\0') return NULLHANDLE;
  // A prefetched result counts even when its record is null, so a file that failed to decode is
  // not read again here. Only names absent from the prefetch list are loaded below.
  if (auto prefetched = pm::TakePrefetchedIcon(pszFileName)) return pm::AddPointer(std::move(*prefetched));
  return pm::AddPointer(pm::PointerRecordFromFile(pszFileName));
}

BOOL WinFreeFileIcon(HPOINTER hptr) { return WinDestroyPointer(hptr); }
