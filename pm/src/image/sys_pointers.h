// The system's own pointers are drawn at build time into icon files that are
// compiled into the library; this is where they are looked up by id.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <span>

namespace pm {

struct SysPointerImage {
  LONG id;
  std::span<const std::byte> file;  // a bitmap-array icon file
};

// Made at build time from pm/pointers/*.txt (sys_pointer_data.cpp).
std::span<const SysPointerImage> SysPointerImages();

}  // namespace pm
