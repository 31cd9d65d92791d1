// An icon file of any kind the platform reads, written as a PNG image of one size.
#pragma once

#include <pm/types.h>

#include <string>

namespace kvc {

// Decodes the icon file, takes its member nearest size (a larger one scaled
// down) and writes it with its transparency as a size x size PNG, atomically.
// False with the reason in *error.
bool WriteIconAsPng(const std::string &iconFile, LONG size, const std::string &pngFile, std::string *error);

}  // namespace kvc
