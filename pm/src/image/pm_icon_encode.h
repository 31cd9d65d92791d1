// Writer of bitmap-array icon and pointer files: one BA header per member,
// all headers first, then the bits. Black-and-white members of bit count 1 are
// written as IC or PT with their mask alone, all others as CI or CP with a mask
// and a colour bitmap of their own bit count (1, 4, 8 or 24; 32 is written as 24).
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace pm {

struct EncodedIconFile {
  std::vector<std::byte> bytes;
  std::string error;  // empty on success
  explicit operator bool() const { return error.empty(); }
};

// Colour tables hold the colours of the shown pels in order of first use; a
// member with more colours than its bit count allows is refused.
EncodedIconFile EncodePmIconFile(std::span<const IconImage> members);

}  // namespace pm
