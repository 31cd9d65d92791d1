/*
 * Copies a PNG image chunk by chunk into a new buffer, leaving out the kinds KeepsChunk does not
 * list. Each chunk's claimed length is tested against the bytes left before anything in it is
 * read, and the first chunk must be a header with an accepted size. The walk stops at the end
 * chunk or the first error, and an error empties the copy.
 */
#include "image/png_chunks.h"

#include "image/icon_image.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace pm {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// 4 + 4 + 4 bytes, the least that a chunk with no data takes up.
constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr std::size_t kHeaderLength = 13;

std::uint32_t BigEndian32(const std::byte *p) {
  return (std::uint32_t{static_cast<unsigned char>(p[0])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(p[1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(p[2])} << 8) | std::uint32_t{static_cast<unsigned char>(p[3])};
}

// Chunks that decide the pels; text, profiles, suggested palettes and unknown
// chunks are left out, so libpng never allocates for them.
bool KeepsChunk(const char (&type)[5]) {
  // The comparison covers exactly four bytes, so case counts: tRNS is kept, TRNS is not.
  static constexpr std::array<const char *, 10> kKept = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS",
                                                         "gAMA", "sRGB", "cHRM", "sBIT", "bKGD"};
  for (const char *kept : kKept)
    if (std::memcmp(type, kept, 4) == 0) return true;
  return false;
}

}  // namespace

// The signature is copied here without being compared; DecodePng has checked it with LooksLikePng
// by then.
PngChunkWalk WalkPngChunks(std::span<const std::byte> bytes) {
  PngChunkWalk walk;
  if (bytes.size() < kSignatureBytes) {
    walk.error = "not a PNG image";
    return walk;
  }
  walk.image.reserve(bytes.size());
  walk.image.insert(walk.image.end(), bytes.begin(), bytes.begin() + kSignatureBytes);
  std::size_t at = kSignatureBytes;
  bool first = true, ended = false;
  while (!ended) {
    // The position never passes the end, so this subtraction cannot wrap.
    if (bytes.size() - at < kChunkFrame) {
      walk.error = "bad PNG image: cut short before its end chunk";
      break;
    }
    const std::uint32_t length = BigEndian32(&bytes[at]);
    char type[5] = {};
    std::memcpy(type, &bytes[at + 4], 4);
    // The length is compared with what is left, not added to the position, so a huge value cannot
    // overflow the sum.
    if (length > kMaxChunkLength || length > bytes.size() - at - kChunkFrame) {
      walk.error = std::string("bad PNG image: chunk ") + type + " runs past the end of the file";
      break;
    }
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != kHeaderLength) {
        walk.error = "bad PNG image: no header chunk first";
        break;
      }
      // Data starts 8 bytes into the chunk, behind length and type; width and height are its first
      // two numbers.
      const std::uint32_t width = BigEndian32(&bytes[at + 8]), height = BigEndian32(&bytes[at + 12]);
      if (!ImageSizeAllowed(width, height)) {
        walk.error = width == 0 || height == 0 ? "bad PNG image: empty" : "image too large";
        break;
      }
      first = false;
    }
    ended = std::memcmp(type, "IEND", 4) == 0;
    // A header chunk at 8 takes 12 + 13 = 25 bytes, so the next chunk starts at 33.
    const std::size_t whole = kChunkFrame + length;
    if (KeepsChunk(type)) walk.image.insert(walk.image.end(), &bytes[at], &bytes[at] + whole);
    at += whole;
  }
  if (!walk.error.empty()) walk.image.clear();
  return walk;
}

}  // namespace pm
