// WinLoadPointer: pointer resources are bitmap-array files, read like file icons.
#include "core/resources.h"
#include "image/icon_pointer.h"

#include <pm/icon.h>

HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
  return pm::PointerFromIconFile(pm::FindResource(hmod, pm::ResourceType::Pointer, idres));
}
