// Which display backend to start: by setting, with a fallback list.
#pragma once

#include "display/backend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The backends to try, in order. A known setting comes first; without one sdl
// comes first where a host display is reachable. headless is always last, so
// the list never runs out. An unknown setting is reported on stderr and
// otherwise ignored (report false: not even reported).
std::vector<std::string> BackendOrder(const std::optional<std::string> &setting, bool hostDisplayReachable,
                                      bool report = true);

// A new backend of that name, or nullptr for an unknown name.
std::unique_ptr<DisplayBackend> MakeBackend(std::string_view name);

}  // namespace pm
