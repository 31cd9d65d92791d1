// Turns a parsed resource script into the C++ source that registers it.
#pragma once

#include "rc_script.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kvrc {

// Pointer files already read, by pointer id.
using PointerFiles = std::map<ULONG, std::vector<std::byte>>;

std::string EmitSource(const Script &script, const PointerFiles &pointers, const std::string &scriptName);

}  // namespace kvrc
