// The icon cache: one record per base name of an icon file, newest first,
// failed loads included, so that no file is opened twice in a run.
#include "content/globals.h"
#include "content/iconio.h"
#include "content/names.h"
#include "dbcs/dbcs.h"

#include <pm/icon.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// The first record of each key in list order, so that the icon phase costs
// one probe per entry instead of a walk of the whole cache. The index follows
// the list: records appended after its tail are added as they turn up, and a
// list whose head changed behind its back, or a released model, is indexed anew.
struct CacheIndex {
  std::unordered_map<std::string, ICONS_PTR> first;
  ICONS_PTR head = nullptr;
  ICONS_PTR tail = nullptr;
  unsigned long generation = 0;

  void Add(ICONS_PTR p) { first.emplace(mc_foldkey(BaseNameOf(p->name)), p); }

  void Sync() {
    if (generation != ModelGeneration() || head != top_icon_ptr) {
      first.clear();
      generation = ModelGeneration();
      head = top_icon_ptr;
      tail = nullptr;
    }
    for (ICONS_PTR p = tail ? tail->next : top_icon_ptr; p != nullptr; p = p->next) {
      Add(p);
      tail = p;
    }
  }
};

CacheIndex cacheIndex;

}  // namespace

HPOINTER GetIcon(PCSZ sIcon) {
  cacheIndex.Sync();
  std::string key = mc_foldkey(BaseNameOf(sIcon));
  auto found = cacheIndex.first.find(key);
  if (found != cacheIndex.first.end()) return found->second->hPtr;

  ICONS_PTR icon = ModelNew<ICONS_TYPE>();
  icon->next = top_icon_ptr;
  top_icon_ptr = icon;
  if (icon_ptr == nullptr) icon_ptr = icon;  // the tail of a list that was empty
  icon->hPtr = WinLoadFileIcon(sIcon, FALSE);
  icon->name = ModelStrdup(sIcon);

  cacheIndex.first.emplace(std::move(key), icon);
  cacheIndex.head = icon;
  if (cacheIndex.tail == nullptr) cacheIndex.tail = icon;
  return icon->hPtr;
}

void PrefetchIcons(const std::vector<PCSZ> &names) {
  cacheIndex.Sync();
  std::unordered_set<std::string> seen;
  std::vector<PCSZ> wanted;
  for (PCSZ name : names) {
    if (name == nullptr) continue;
    std::string key = mc_foldkey(BaseNameOf(name));
    if (cacheIndex.first.count(key) == 0 && seen.insert(std::move(key)).second) wanted.push_back(name);
  }
  if (wanted.size() > 1) WinPrefetchFileIcons(wanted.data(), static_cast<ULONG>(wanted.size()));
}
