// Icon files decoded ahead of the WinLoadFileIcon calls that ask for them.
#pragma once

#include "gpi/pointer.h"

#include <memory>
#include <optional>
#include <string>

namespace pm {

// The record of an icon file made from its name (nullptr when it holds no icon).
std::unique_ptr<Pointer> PointerRecordFromFile(const std::string &name);

// The prefetched record of exactly this name, waiting for it while a worker
// decodes it, or decoding it here when no worker has started it; nothing when
// the name was not prefetched (or was taken already).
std::optional<std::unique_ptr<Pointer>> TakePrefetchedIcon(const std::string &name);

}  // namespace pm
