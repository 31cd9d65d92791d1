#include "icon_png.h"

#include "outfile.h"

#include "base/regular_file.h"
#include "image/icon_decode.h"
#include "image/icon_fit.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace kvc {

namespace {

// As the platform's own icon reader: no icon file comes near this.
constexpr std::size_t kMaxIconFileBytes = std::uintmax_t{32} << 20;

}  // namespace

bool WriteIconAsPng(const std::string &iconFile, LONG size, const std::string &pngFile, std::string *error) {
  const std::optional<std::vector<std::byte>> raw = pm::ReadRegularFile(iconFile, kMaxIconFileBytes);
  if (!raw) {
    *error = errno == EINVAL ? "not a regular file" : errno == EFBIG ? "file too large" : std::strerror(errno);
    return false;
  }
  const pm::DecodedIcons decoded = pm::DecodeIconFile(*raw, pm::MemberChoice{size, size});
  if (!decoded || decoded.images.empty()) {
    *error = decoded ? "no picture" : decoded.error;
    return false;
  }
  const pm::IconImage fitted = pm::FitIcon(*pm::ChooseIconMember(decoded.images, size), size);
  std::vector<png_byte> rgba(static_cast<std::size_t>(size) * size * 4);
  for (LONG y = 0; y < size; ++y)
    for (LONG x = 0; x < size; ++x) {
      const std::size_t i = fitted.Index(x, y);
      png_byte *p = &rgba[(static_cast<std::size_t>(size - 1 - y) * size + x) * 4];
      const pm::Pel pel = fitted.pels[i];
      p[0] = static_cast<png_byte>(pel >> 16);
      p[1] = static_cast<png_byte>(pel >> 8);
      p[2] = static_cast<png_byte>(pel);
      // Inverting pels have no place in a PNG image: they become clear.
      p[3] = !fitted.alpha.empty() ? fitted.alpha[i] : fitted.andMask[i] == 0 ? 255 : 0;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr)) {
    *error = image.message;
    return false;
  }
  std::vector<png_byte> png(length);
  if (!png_image_write_to_memory(&image, png.data(), &length, 0, rgba.data(), 0, nullptr)) {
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
