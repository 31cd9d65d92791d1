// WinLoadFileIcon and WinFreeFileIcon.
#include "dos/hostpath.h"
#include "dos/regular_file.h"
#include "image/icon_pointer.h"

#include <pm/gpi.h>
#include <pm/icon.h>

#include <vector>

namespace {

// No icon file of the sizes the decoders accept comes near this.
constexpr std::size_t kMaxIconFileBytes = std::size_t{32} << 20;

}  // namespace

HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL) {
  if (pszFileName == nullptr || *pszFileName == '\0') return NULLHANDLE;
  const auto path = pm::MapHostPath(pszFileName);
  if (!path) return NULLHANDLE;
  auto bytes = pm::ReadRegularFile(*path, kMaxIconFileBytes);
  return pm::PointerFromIconFile(bytes ? *bytes : std::vector<std::byte>{});
}

BOOL WinFreeFileIcon(HPOINTER hptr) { return WinDestroyPointer(hptr); }
