#include "icon_png.h"

#include "outfile.h"

#include <pm/tool.h>

#include <png.h>

#include <optional>
#include <vector>

namespace kvc {

bool WriteIconAsPng(const std::string &iconFile, LONG size, const std::string &pngFile, std::string *error) {
  const std::optional<pm::tool::Picture> picture = pm::tool::IconFilePicture(iconFile, size, error);
  if (!picture) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, picture->rgba.data(), 0, nullptr)) {
    *error = image.message;
    return false;
  }
  std::vector<png_byte> png(length);
  if (!png_image_write_to_memory(&image, png.data(), &length, 0, picture->rgba.data(), 0, nullptr)) {
    *error = image.message;
    return false;
  }
  OutputFile out(pngFile);
  if (!out.Open() || std::fwrite(png.data(), 1, length, out.Stream()) != length || !out.Commit()) {
    *error = out.Error().empty() ? "write failed" : out.Error();
    return false;
  }
  return true;
}

}  // namespace kvc
