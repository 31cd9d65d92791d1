// Resources linked into the program: the resource compiler turns the resource
// script into a table that registers itself at start-up as module 0.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <span>

namespace pm {

enum class ResourceType : ULONG {
  String = 1,
  Pointer = 2,      // the bytes of a bitmap-array pointer or icon file
  Dialog = 3,       // a compiled dialog template
  AccelTable = 4,
  HelpTable = 5,
  HelpSubtable = 6,
};

struct ResourceEntry {
  ResourceType type;
  ULONG id;
  const std::byte *data;
  std::size_t size;
};

// Registers the resources of a module; the entries must outlive the program.
void RegisterResources(HMODULE module, std::span<const ResourceEntry> entries);

// The bytes of a resource, or an empty span when the module has none of that id.
std::span<const std::byte> FindResource(HMODULE module, ResourceType type, ULONG id);

}  // namespace pm
