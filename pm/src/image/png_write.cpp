/*
 * Saves a surface as a PNG file by way of a temporary file. The pels are first unpacked to RGB
 * bytes, then libpng writes them through a stdio stream, and the result takes its final name once
 * writing, setting the mode and closing have all succeeded. Failures after the temporary file
 * exists remove it again.
 */
#include "image/png_write.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

// RGB bytes, top row first, as PNG stores them.
std::vector<png_byte> RgbRowsTopFirst(const Surface &surface) {
  const auto width = static_cast<std::size_t>(surface.Width());
  const auto height = static_cast<std::size_t>(surface.Height());
  std::vector<png_byte> rgb(width * height * 3);
  png_byte *out = rgb.data();
  for (std::size_t row = 0; row < height; ++row) {
    // Surface rows count from the bottom: with height 10, output row 0 is surface row 9.
    const Pel *in = surface.Row(static_cast<LONG>(height - 1 - row));
    for (std::size_t x = 0; x < width; ++x) {
      *out++ = static_cast<png_byte>(in[x] >> 16);
      *out++ = static_cast<png_byte>(in[x] >> 8);
      *out++ = static_cast<png_byte>(in[x]);
    }
  }
  return rgb;
}

}  // namespace

bool WritePng(const Surface &surface, const std::string &path) {
  if (surface.Width() <= 0 || surface.Height() <= 0 || path.empty()) return false;
  const std::vector<png_byte> rgb = RgbRowsTopFirst(surface);

  // Being in the same directory keeps both names on one file system, which rename needs.
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::FILE *file = fdopen(fd, "wb");
  if (file == nullptr) {
    // Without a stream the descriptor is still ours to close; afterwards fclose closes it.
    close(fd);
    unlink(temp.c_str());
    return false;
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGB;
  // The row stride 0 tells libpng that the rows lie packed, as RgbRowsTopFirst leaves them.
  const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  // mkostemp creates the file private; a picture is as readable as any other file.
  const bool opened = fchmod(fd, 0644) == 0;
  // Buffered data may reach the disk only now, so a full disk can show up first in this result.
  const bool closed = std::fclose(file) == 0;
  if (!written || !opened || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace pm
