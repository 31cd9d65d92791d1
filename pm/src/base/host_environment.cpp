/*
 * Sets variables that are still unset and records their names, so that a copy of the environment
 * can later be made without them. The name list and its mutex are shared by all the public
 * functions here.
 */
#include "base/host_environment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char **environ;

namespace pm {

namespace {

std::mutex &AddedLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string> &Added() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void SetForHostLibraries(const char *name, const std::string &value) {
  if (std::getenv(name) != nullptr) return;
  // The name is recorded only after setenv succeeds, so a failed call hides nothing from started
  // programs.
  if (::setenv(name, value.c_str(), 0) != 0) return;
  std::lock_guard lock(AddedLock());
  Added().emplace_back(name);
}

bool EnvironmentHasHostAdditions() {
  std::lock_guard lock(AddedLock());
  return !Added().empty();
}

std::vector<std::string> InheritedEnvironment() {
  std::lock_guard lock(AddedLock());
  std::vector<std::string> kept;
  for (char **e = environ; e && *e; ++e) {
    const char *eq = std::strchr(*e, '=');
    const std::size_t length = eq ? std::size_t(eq - *e) : std::strlen(*e);
    // Lengths must match too, or an added FOO would also drop FOOBAR=1.
    const bool added = std::any_of(Added().begin(), Added().end(), [&](const std::string &name) {
      return name.size() == length && std::strncmp(name.c_str(), *e, length) == 0;
    });
    if (!added) kept.emplace_back(*e);
  }
  return kept;
}

}  // namespace pm
