// Which display backend to start: the table of drivers, by setting, with a
// fallback list. The generic layer knows a driver only by its entry here.
#pragma once

#include "display/backend.h"

#include <pm/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the generic layer may ask of a driver before one of its backends exists.
struct DisplayDriver {
  const char *name;
  std::unique_ptr<DisplayBackend> (*make)();
  // True where the environment names a host display the driver may show on;
  // nullptr for a driver that needs no host.
  bool (*hostNamed)() = nullptr;
  // Whether that host answers (asked while the driver starts); nullptr: it does.
  bool (*hostAnswers)() = nullptr;
  // The host's screen in desktop pels, asked before the driver has started;
  // nullptr or nothing: the default size.
  std::optional<SIZEL> (*screenSize)() = nullptr;
  // The scale the host asks programs to draw at (its own setting), asked
  // before the driver has started; nullptr or 0: it asks for none.
  int (*hostScale)() = nullptr;
  // Chosen without a setting, where its host is named; otherwise only when asked for.
  bool automatic = false;
};

// Every driver, in the order they are tried when none is asked for.
std::span<const DisplayDriver *const> DisplayDrivers();
// The driver of that name (case-blind), or nullptr.
const DisplayDriver *FindDisplayDriver(std::string_view name);

// The backends to try, in order. A known setting comes first; then every
// driver chosen without a setting whose host is named, and those that need
// no host, so the list never runs out. An unknown setting is reported on
// stderr and otherwise ignored (report false: not even reported).
// hostNamed answers for the drivers that need a host.
std::vector<std::string> BackendOrder(const std::optional<std::string> &setting,
                                      const std::function<bool(const DisplayDriver &)> &hostNamed,
                                      bool report = true);
// The same, for the display setting and the environment of this process.
std::vector<std::string> ChosenBackendOrder(bool report = true);

// A new backend of that name, or nullptr for an unknown name.
std::unique_ptr<DisplayBackend> MakeBackend(std::string_view name);

// The host screen of the first driver in ChosenBackendOrder, in desktop pels;
// nothing where it has none or its host cannot be asked.
std::optional<SIZEL> ChosenDriverScreenSize();
// The host scale of that driver; 0 where it has none.
int ChosenDriverScale();

}  // namespace pm
