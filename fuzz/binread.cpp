// ReadBinaryData over arbitrary bytes, icon records included: no crash, no
// read past the input, and the model it builds is well formed.
#include "content/binread.h"
#include "content/globals.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::FILE *f = std::tmpfile();
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::rewind(f);
  ReadBinaryData(Content, f);
  if (std::ftell(f) != static_cast<long>(size)) __builtin_trap();
  std::fclose(f);

  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next) {
    if (p->title == nullptr || p->desc == nullptr || p->help == nullptr || p->button == nullptr)
      __builtin_trap();
    if (p->next == nullptr && p != page_ptr) __builtin_trap();
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next)
      if (std::strlen(i->exec) + std::strlen(i->parms) + std::strlen(i->icon) + std::strlen(i->desc) +
              std::strlen(i->workdir) >
          size)
        __builtin_trap();
  }
  if (std::strlen(WindowData.FontNameSize) >= FONTNAME_SIZE) __builtin_trap();
  for (ICONS_PTR icon = top_icon_ptr; icon != nullptr; icon = icon->next)
    if (icon->hPtr != NULLHANDLE) WinDestroyPointer(icon->hPtr);
  ReleaseModel();
  return 0;
}
