#include "content/model.h"

#include "content/names.h"
#include "dbcs/dbcs.h"

#include <cstring>
#include <utility>

void ContentModel::Swap(ContentModel &other) noexcept {
  using std::swap;
  swap(arena_, other.arena_);
  swap(topPage_, other.topPage_);
  swap(lastPage_, other.lastPage_);
  swap(cursorPage_, other.cursorPage_);
  swap(cursorItem_, other.cursorItem_);
  swap(entries_, other.entries_);
  swap(topMacro_, other.topMacro_);
  swap(lastMacro_, other.lastMacro_);
  swap(macroIndex_, other.macroIndex_);
  swap(topIcon_, other.topIcon_);
  swap(lastIcon_, other.lastIcon_);
  swap(iconIndex_, other.iconIndex_);
  swap(WindowData, other.WindowData);
  swap(SettingsGiven, other.SettingsGiven);
}

void ContentModel::Clear() {
  ContentModel empty;
  Swap(empty);
}

PSZ ContentModel::Strdup(const char *s, std::size_t len) {
  char *p = AllocBytes(len + 1);
  std::memcpy(p, s, len);
  p[len] = 0;
  return p;
}

PSZ ContentModel::Strdup(const char *s) { return Strdup(s, std::strlen(s)); }

PAGE_PTR ContentModel::AppendPage() {
  auto *page = New<PAGE_TYPE>();
  if (topPage_ == nullptr) {
    topPage_ = page;
  } else {
    lastPage_->next = page;
  }
  lastPage_ = page;
  return page;
}

ITEM_PTR ContentModel::AppendItem(PAGE_PTR page) {
  auto *item = New<ITEM_TYPE>();
  if (page->items == nullptr) {
    page->items = item;
  } else {
    ITEM_PTR last = (cursorPage_ == page && cursorItem_ != nullptr) ? cursorItem_ : page->items;
    while (last->next != nullptr) last = last->next;
    last->next = item;
  }
  cursorPage_ = page;
  cursorItem_ = item;
  ++entries_;
  return item;
}

void ContentModel::AppendMacro(DEFINE_PTR define) {
  if (topMacro_ == nullptr) {
    topMacro_ = define;
  } else {
    lastMacro_->next = define;
  }
  lastMacro_ = define;
  macroIndex_.emplace(define->tag, define);  // an earlier macro of the same tag stays
}

DEFINE_PTR ContentModel::FindMacro(PCSZ tag) const {
  auto found = macroIndex_.find(tag);
  return found != macroIndex_.end() ? found->second : nullptr;
}

ICONS_PTR ContentModel::AppendIcon(PSZ name, HPOINTER hPtr) {
  auto *icon = New<ICONS_TYPE>();
  icon->name = name;
  icon->hPtr = hPtr;
  if (topIcon_ == nullptr) {
    topIcon_ = icon;
  } else {
    lastIcon_->next = icon;
  }
  lastIcon_ = icon;
  iconIndex_.emplace(mc_foldkey(BaseNameOf(name)), icon);  // an earlier record stays first
  return icon;
}

ICONS_PTR ContentModel::PushIcon(PCSZ name, HPOINTER hPtr) {
  auto *icon = New<ICONS_TYPE>();
  icon->name = Strdup(name);
  icon->hPtr = hPtr;
  icon->next = topIcon_;
  topIcon_ = icon;
  if (lastIcon_ == nullptr) lastIcon_ = icon;
  iconIndex_.insert_or_assign(mc_foldkey(BaseNameOf(name)), icon);  // the new head is first
  return icon;
}

ICONS_PTR ContentModel::FindIcon(PCSZ name) const {
  auto found = iconIndex_.find(mc_foldkey(BaseNameOf(name)));
  return found != iconIndex_.end() ? found->second : nullptr;
}

void ContentModel::ClearIcons() {
  topIcon_ = lastIcon_ = nullptr;
  iconIndex_.clear();
}
