#include "content/embedicons.h"

#include "content/iconpath.h"
#include "content/names.h"
#include "dbcs/dbcs.h"

#include <pm/icon.h>

EntryIcons::EntryIcons(const ContentModel &model, std::string iconDir, std::string baseDir, MissingIcon missing)
    : iconDir_(std::move(iconDir)), baseDir_(std::move(baseDir)), missing_(std::move(missing)), page_(model.TopPage()) {
  item_ = page_ != nullptr ? page_->items : nullptr;
}

EntryIcons::~EntryIcons() { Release(); }

bool EntryIcons::Next(EmbeddedIcon *icon) {
  Release();
  CHAR sIcon[ICON_NAME_SIZE];
  while (ITEM_PTR i = NextItem()) {
    std::string base = BaseNameOf(i->icon);
    if (base.empty()) continue;
    if (!tried_.insert(mc_foldkey(base.c_str())).second) continue;
    std::vector<std::string> names;
    if (!iconDir_.empty()) names.push_back(iconDir_ + "/" + base);
    if (ResolveIconName(baseDir_, i->icon, sIcon)) names.emplace_back(sIcon);
    for (const std::string &name : names)
      if (held_ == NULLHANDLE) held_ = WinLoadFileIcon(name.c_str(), FALSE);
    if (held_ == NULLHANDLE) {
      if (missing_) missing_(i->icon, names);
      continue;
    }
    *icon = EmbeddedIcon{base, held_};
    return true;
  }
  return false;
}

ITEM_PTR EntryIcons::NextItem() {
  while (item_ == nullptr && page_ != nullptr) {
    page_ = page_->next;
    item_ = page_ != nullptr ? page_->items : nullptr;
  }
  ITEM_PTR i = item_;
  if (i != nullptr) item_ = i->next;
  return i;
}

void EntryIcons::Release() {
  if (held_ != NULLHANDLE) WinFreeFileIcon(held_);
  held_ = NULLHANDLE;
}
