/*
 * Decodes a PNG image into one 32-bit picture with alpha. The bytes pass the signature test and
 * the chunk walk first, and libpng then reads the walk's filtered copy, not the caller's bytes.
 * Its simplified interface works in two steps, header then pels, with the size checked in between
 * so that the buffer is sized from accepted numbers.
 */
#include "image/png_read.h"

#include "image/png_chunks.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace pm {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Frees the reader's state on every path out of DecodePng.
class PngImageReader {
 public:
  PngImageReader() {
    // libpng refuses a png_image whose version is not set before the first call.
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImageReader() { png_image_free(&image_); }
  PngImageReader(const PngImageReader &) = delete;
  PngImageReader &operator=(const PngImageReader &) = delete;
  png_image &Image() { return image_; }

 private:
  png_image image_{};
};

}  // namespace

bool LooksLikePng(std::span<const std::byte> bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

DecodedIcons DecodePng(std::span<const std::byte> bytes) {
  if (!LooksLikePng(bytes)) return DecodedIcons::Refused("not a PNG image");
  const PngChunkWalk walk = WalkPngChunks(bytes);
  if (!walk.error.empty()) return DecodedIcons::Refused(walk.error);
  PngImageReader reader;
  png_image &image = reader.Image();
  // libpng reads from this memory again in the finishing step, so the walk has to stay alive until
  // then.
  if (png_image_begin_read_from_memory(&image, walk.image.data(), walk.image.size()) == 0)
    return DecodedIcons::Refused(std::string("bad PNG image: ") + image.message);
  if (!ImageSizeAllowed(image.width, image.height)) return DecodedIcons::Refused("image too large");

  image.format = PNG_FORMAT_BGRA;
  const auto cx = static_cast<LONG>(image.width), cy = static_cast<LONG>(image.height);
  // Four bytes per pel: a picture 48 wide has rows of 192 bytes.
  const std::size_t stride = static_cast<std::size_t>(cx) * 4;
  std::vector<png_byte> bgra(stride * static_cast<std::size_t>(cy));
  // A negative stride asks for the bottom row first, as the neutral form keeps pels.
  if (png_image_finish_read(&image, nullptr, bgra.data(), -static_cast<png_int_32>(stride), nullptr) == 0)
    return DecodedIcons::Refused(std::string("bad PNG image: ") + image.message);

  DecodedIcons result;
  IconImage out = BlankImage(cx, cy, 32);
  out.alpha.resize(out.pels.size());
  for (std::size_t i = 0; i < out.pels.size(); ++i) {
    const png_byte *p = &bgra[i * 4];
    // The bytes lie as blue, green, red, alpha, hence the reversed order of arguments.
    out.pels[i] = MakePel(p[2], p[1], p[0]);
    out.alpha[i] = p[3];
    // The mask is the one-bit form of the alpha: 127 hides the pel, 128 shows it. The exact alpha
    // is kept beside it.
    out.andMask[i] = p[3] < 128 ? 1 : 0;
  }
  result.images.push_back(std::move(out));
  return result;
}

}  // namespace pm
