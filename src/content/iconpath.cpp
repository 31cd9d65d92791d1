#include "content/iconpath.h"

#include <pm/dos.h>

#include <unistd.h>

#include "content/icontheme.h"
#include "content/model.h"
#include "content/names.h"

BOOL ResolveIconName(const std::string &dir, PCSZ icon, PSZ sIcon, const ContentModel *model) {
  if (IsAbsoluteName(icon)) return JoinName(sIcon, ICON_NAME_SIZE, {}, icon);
  if (HasPathSeparator(icon)) return JoinName(sIcon, ICON_NAME_SIZE, dir, icon);
  // The cache finds a record by base name, so a bare name that it holds needs
  // no file: a theme's file of that name would be opened and cached beside it.
  if (model != nullptr && model->FindIcon(icon) != nullptr) return JoinName(sIcon, ICON_NAME_SIZE, {}, icon);
  APIRET rc = DosSearchPath(SEARCH_ENVIRONMENT, "DPATH", icon, reinterpret_cast<PBYTE>(sIcon), ICON_NAME_SIZE);
  if (rc == NO_ERROR) return TRUE;
  if (rc == ERROR_BUFFER_OVERFLOW) return FALSE;
  if (::access(icon, F_OK) != 0) {
    const std::string themed = FindHostThemeIcon(icon);
    if (!themed.empty()) return JoinName(sIcon, ICON_NAME_SIZE, {}, themed.c_str());
  }
  return JoinName(sIcon, ICON_NAME_SIZE, {}, icon);
}
