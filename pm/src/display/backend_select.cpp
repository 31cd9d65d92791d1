#include "display/backend_select.h"

#include "display/headless/headless.h"
#include "display/sdl/sdl_backend.h"
#include "display/sdl/sdl_windows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pm {

namespace {

struct BackendEntry {
  const char *name;
  std::unique_ptr<DisplayBackend> (*make)();
};

constexpr BackendEntry kBackends[] = {
    {"sdl", MakeSdlWindowsBackend},
    {"sdl-desktop", MakeSdlDesktopBackend},
    {"headless", MakeHeadlessBackend},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const BackendEntry *Find(std::string_view name) {
  const std::string lower = Lower(name);
  for (const BackendEntry &entry : kBackends)
    if (lower == entry.name) return &entry;
  return nullptr;
}

}  // namespace

std::vector<std::string> BackendOrder(const std::optional<std::string> &setting, bool hostDisplayReachable,
                                      bool report) {
  std::vector<std::string> order;
  if (setting && !setting->empty()) {
    if (const BackendEntry *entry = Find(*setting))
      order.push_back(entry->name);
    else if (report)
      std::fprintf(stderr, "pm: unknown display \"%s\" (known: sdl, sdl-desktop, headless); choosing one\n",
                   setting->c_str());
  }
  if (hostDisplayReachable && std::find(order.begin(), order.end(), "sdl") == order.end()) order.push_back("sdl");
  if (std::find(order.begin(), order.end(), "headless") == order.end()) order.push_back("headless");
  return order;
}

std::unique_ptr<DisplayBackend> MakeBackend(std::string_view name) {
  const BackendEntry *entry = Find(name);
  return entry ? entry->make() : nullptr;
}

}  // namespace pm
