#include "display/backend_select.h"

#include "base/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pm {

// Each driver's entry is defined in its own room; only this table names them.
extern const DisplayDriver kSdlWindowsDriver;
extern const DisplayDriver kSdlDesktopDriver;
extern const DisplayDriver kHeadlessDriver;

namespace {

constexpr const DisplayDriver *kDrivers[] = {&kSdlWindowsDriver, &kSdlDesktopDriver, &kHeadlessDriver};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, which a plain char may hold.
  for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string KnownNames() {
  std::string names;
  for (const DisplayDriver *driver : kDrivers) names += (names.empty() ? "" : ", ") + std::string(driver->name);
  return names;
}

}  // namespace

std::span<const DisplayDriver *const> DisplayDrivers() { return kDrivers; }

const DisplayDriver *FindDisplayDriver(std::string_view name) {
  const std::string lower = Lower(name);
  for (const DisplayDriver *driver : kDrivers)
    if (lower == driver->name) return driver;
  return nullptr;
}

std::vector<std::string> BackendOrder(const std::optional<std::string> &setting,
                                      const std::function<bool(const DisplayDriver &)> &hostNamed, bool report) {
  std::vector<std::string> order;
  if (setting && !setting->empty()) {
    if (const DisplayDriver *driver = FindDisplayDriver(*setting))
      order.push_back(driver->name);
    else if (report)
      std::fprintf(stderr, "pm: unknown display \"%s\" (known: %s); choosing one\n", setting->c_str(),
                   KnownNames().c_str());
  }
  for (const DisplayDriver *driver : kDrivers) {
    if (!driver->automatic || std::find(order.begin(), order.end(), driver->name) != order.end()) continue;
    if (!driver->hostNamed || hostNamed(*driver)) order.push_back(driver->name);
  }
  return order;
}

std::vector<std::string> ChosenBackendOrder(bool report) {
  return BackendOrder(PlatformSetting("PM_DISPLAY", "Display"),
                      [](const DisplayDriver &driver) { return driver.hostNamed(); }, report);
}

std::unique_ptr<DisplayBackend> MakeBackend(std::string_view name) {
  const DisplayDriver *driver = FindDisplayDriver(name);
  return driver ? driver->make() : nullptr;
}

std::optional<SIZEL> ChosenDriverScreenSize() {
  const std::vector<std::string> order = ChosenBackendOrder(false);
  const DisplayDriver *first = order.empty() ? nullptr : FindDisplayDriver(order.front());
  return first && first->screenSize ? first->screenSize() : std::nullopt;
}

int ChosenDriverScale() {
  const std::vector<std::string> order = ChosenBackendOrder(false);
  const DisplayDriver *first = order.empty() ? nullptr : FindDisplayDriver(order.front());
  return first && first->hostScale ? first->hostScale() : 0;
}

}  // namespace pm
