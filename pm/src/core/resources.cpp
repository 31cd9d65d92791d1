/*
 * Keeps a process-wide map from module, type and id to resource bytes, filled and read under one
 * mutex, and holds views of those bytes, not copies.
 */
#include "core/resources.h"

#include <map>
#include <mutex>
#include <tuple>

namespace pm {

namespace {

using Key = std::tuple<HMODULE, ResourceType, ULONG>;

struct Registry {
  std::mutex mutex;
  std::map<Key, std::span<const std::byte>> entries;
};

// A function-local registry, so that registrations from static initialisers
// in other translation units find it constructed.
Registry &TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterResources(HMODULE module, std::span<const ResourceEntry> entries) {
  Registry &registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Assigning through operator[] makes a later registration of the same key replace the earlier
  // one.
  for (const ResourceEntry &e : entries)
    registry.entries[Key{module, e.type, e.id}] = std::span<const std::byte>(e.data, e.size);
}

std::span<const std::byte> FindResource(HMODULE module, ResourceType type, ULONG id) {
  Registry &registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.entries.find(Key{module, type, id});
  // A resource registered with size 0 also gives an empty span, so callers cannot tell the two
  // apart.
  if (it == registry.entries.end()) return {};
  return it->second;
}

}  // namespace pm
