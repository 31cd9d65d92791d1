// Writing surfaces to PNG files (screenshots, sample pages, test output).
#pragma once

#include "gpi/surface.h"

#include <string>

namespace pm {

// Writes the surface as an 8-bit RGB PNG, top row first. The file is written
// under a temporary name beside `path` and renamed, so a failure never leaves
// a half-written file. False for an empty surface or any I/O failure.
bool WritePng(const Surface &surface, const std::string &path);

}  // namespace pm
