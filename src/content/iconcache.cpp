// The icon cache: one record per base name of an icon file, newest first,
// failed loads included, so that no file is opened twice in a run.
#include "content/globals.h"
#include "content/iconio.h"
#include "dbcs/dbcs.h"

#include <pm/icon.h>

// The part of a file name after its last path separator. A backslash, or on
// this host a slash, that is the second byte of a double-byte character does
// not count: mc_strrchr steps over whole characters.
static PCSZ BaseName(PCSZ name) {
  PCSZ base = name;
  for (int separator : {'\\', '/'}) {
    PCSZ last = mc_strrchr(name, separator);
    if (last != nullptr && last + 1 > base) base = last + 1;
  }
  return base;
}

HPOINTER GetIcon(PCSZ sIcon) {
  PCSZ fn_sIcon = BaseName(sIcon);
  for (ICONS_PTR p = top_icon_ptr; p != nullptr; p = p->next) {
    if (mc_stricmp(BaseName(p->name), fn_sIcon) == 0) return p->hPtr;
  }

  ICONS_PTR icon = ModelNew<ICONS_TYPE>();
  icon->next = top_icon_ptr;
  top_icon_ptr = icon;
  if (icon_ptr == nullptr) icon_ptr = icon;  // the tail of a list that was empty
  icon->hPtr = WinLoadFileIcon(sIcon, FALSE);
  icon->name = ModelStrdup(sIcon);
  return icon->hPtr;
}
