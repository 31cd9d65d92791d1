// The icons a binary file embeds: one per base name, in the order of the
// entries, the first entry naming a base name deciding its file, looked for as
// the loader would find it. kvc compile and the desktop's notebook cache write
// them.
#pragma once

#include "content/binwrite.h"
#include "content/model.h"

#include <pm/types.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class EntryIcons : public IconSource {
 public:
  // Told of an entry's icon that none of the names tried loads.
  using MissingIcon = std::function<void(PCSZ icon, const std::vector<std::string> &tried)>;

  // Icon files are looked for in iconDir first (may be empty), then as the
  // loader resolves them against baseDir (a folder with its separator).
  EntryIcons(const ContentModel &model, std::string iconDir, std::string baseDir, MissingIcon missing = nullptr);
  ~EntryIcons() override;
  EntryIcons(const EntryIcons &) = delete;
  EntryIcons &operator=(const EntryIcons &) = delete;

  // Each icon is loaded when it is asked for and freed once the next one is.
  bool Next(EmbeddedIcon *icon) override;

 private:
  ITEM_PTR NextItem();
  void Release();

  const std::string iconDir_;
  const std::string baseDir_;
  const MissingIcon missing_;
  PAGE_PTR page_;
  ITEM_PTR item_;
  // Base names already tried, by the key under which mc_stricmp finds them equal.
  std::unordered_set<std::string> tried_;
  HPOINTER held_ = NULLHANDLE;
};
