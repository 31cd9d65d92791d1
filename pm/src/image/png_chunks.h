// The chunk walk a PNG image passes before libpng reads it. libpng allocates
// what a chunk claims before it finds the data missing, and keeps every text
// chunk it inflates; so every chunk must lie within the bytes at hand, the
// header must name a size the decoder accepts, and only the chunks that shape
// the pels are passed on.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace pm {

struct PngChunkWalk {
  std::string error;             // empty when the image may be decoded
  std::vector<std::byte> image;  // the signature and the chunks kept, in order
};

PngChunkWalk WalkPngChunks(std::span<const std::byte> bytes);

}  // namespace pm
