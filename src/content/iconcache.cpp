// The icon cache: one record per base name of an icon file, newest first,
// failed loads included, so that no file is opened twice in a run.
#include "content/iconio.h"
#include "content/names.h"
#include "dbcs/dbcs.h"

#include <pm/icon.h>

#include <string>
#include <unordered_set>

HPOINTER GetIcon(ContentModel &model, PCSZ sIcon) {
  if (ICONS_PTR cached = model.FindIcon(sIcon)) return cached->hPtr;
  return model.PushIcon(sIcon, WinLoadFileIcon(sIcon, FALSE))->hPtr;
}

void PrefetchIcons(const ContentModel &model, const std::vector<PCSZ> &names) {
  std::unordered_set<std::string> seen;
  std::vector<PCSZ> wanted;
  for (PCSZ name : names) {
    if (name == nullptr || model.FindIcon(name) != nullptr) continue;
    if (seen.insert(mc_foldkey(BaseNameOf(name))).second) wanted.push_back(name);
  }
  if (wanted.size() > 1) WinPrefetchFileIcons(wanted.data(), static_cast<ULONG>(wanted.size()));
}
